/*
 * Pins the UTF-8 aware string helpers: trimming, case change of accented letters, splitting, and
 * length, justify and substring counted in characters rather than bytes. It also checks how stray
 * non-UTF-8 bytes are read.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

namespace tav::text {
namespace {

TEST(Strings, TrimAndUpperCase) {
    EXPECT_EQ(trim(" \tACME  TRADING \t"), "ACME  TRADING");
    EXPECT_EQ(trimRight("  A  "), "  A");
    EXPECT_EQ(trim("   "), "");
    // Only letters change case; symbols such as ÷ and × are left as they are.
    EXPECT_EQ(toUpper("peña, juan"), "PEÑA, JUAN");
    EXPECT_EQ(toUpper("abc ÷ é"), "ABC ÷ É");
    EXPECT_EQ(toLower("PEÑA, JUAN × 2"), "peña, juan × 2");
}

TEST(Strings, CountsCharactersNotBytes) {
    EXPECT_EQ(length("PEÑA"), 4u);
    // leftJustify pads or cuts to a character count, so Ñ is never split into its two bytes.
    EXPECT_EQ(leftJustify("PEÑA", 6), "PEÑA  ");
    EXPECT_EQ(leftJustify("PEÑALOSA", 4), "PEÑA");
    EXPECT_EQ(substr("PEÑALOSA", 2, 3), "ÑAL");
    EXPECT_EQ(substr("PEÑA", 9, 2), "");
    EXPECT_EQ(left("PEÑA", 3), "PEÑ");
    EXPECT_EQ(right("PEÑA", 2), "ÑA");
    EXPECT_EQ(right("PEÑA", 9), "PEÑA");
}

TEST(Strings, SplitsAtEverySeparator) {
    EXPECT_EQ(split("a:b::c", ':'), (std::vector<std::string>{"a", "b", "", "c"}));
    // Empty pieces are kept, so empty input gives one empty string and a trailing separator gives
    // a trailing empty piece.
    EXPECT_EQ(split("", ':'), (std::vector<std::string>{""}));
    EXPECT_EQ(split("abc:", ':'), (std::vector<std::string>{"abc", ""}));
}

TEST(Strings, KeepsStrayBytesAsLatin1) {
    // A byte that is not valid UTF-8, such as 0xD1 here, becomes the Latin-1 character of the same
    // value.
    EXPECT_EQ(toUtf32("A\xD1"), (std::u32string{U'A', U'Ñ'}));
    EXPECT_EQ(toUtf8(toUtf32("PEÑA €")), "PEÑA €");
}

}  // namespace
}  // namespace tav::text
