/*
 * Checks FileListBox::matches on * and ? wildcards with case ignored, several patterns split by
 * semicolons, and an empty pattern that takes any name.
 */
#include "forms/file_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tav::forms {
namespace {

TEST(FileListPattern, MatchesWildcardsWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    for (const Case& c : {
             Case{"BILL0406.TXT", "*.txt", true},
             Case{"bill0406.Txt", "*.TXT", true},
             Case{"BILL0406.TXT.bak", "*.txt", false},
             Case{"notes", "*.*", true},
             Case{"A1.txt", "A?.txt", true},
             Case{"A12.txt", "A?.txt", false},
             Case{"x.dbf", "*.txt;*.dbf", true},
             Case{"x.xls", "*.txt; *.dbf", false},
             Case{"x.xls", "", true},
         }) {
        EXPECT_EQ(FileListBox::matches(c.name, c.pattern), c.match) << c.name << " / " << c.pattern;
    }
    // The name holds no c, so no placing of the stars can match; the test bounds how long finding
    // that takes.
    EXPECT_FALSE(FileListBox::matches(std::string(5000, 'a') + "b", "*a*a*a*a*a*a*a*a*c"))
        << "many stars against a long name end quickly";
}

}  // namespace
}  // namespace tav::forms
