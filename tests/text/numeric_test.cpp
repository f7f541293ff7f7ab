/*
 * Checks that isNumeric and toNumber agree: every accepted text yields its value, and every
 * refused text yields nullopt.
 */
#include "text/numeric.h"

#include <gtest/gtest.h>

namespace tav::text {
namespace {

struct Case {
    const char* text;
    std::optional<double> value;
};

TEST(Numeric, AcceptsNumbersAndGivesTheirValue) {
    // Accepted forms include surrounding blanks or tabs, a leading sign, a bare leading or
    // trailing point, commas between digit groups, leading zeros and an exponent.
    const Case cases[] = {
        {"1,250.00", 1250},
        {" 12 ", 12},
        {"\t7\t", 7},
        {"-5", -5},
        {"+5", 5},
        {"1.5", 1.5},
        {".5", 0.5},
        {"5.", 5},
        {"-.25", -0.25},
        {"1,234,567.5", 1234567.5},
        {"0123456789", 123456789},
        {"1e5", 100000},
        {"1.5E-2", 0.015},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isNumeric(c.text)) << c.text;
        EXPECT_EQ(toNumber(c.text), c.value) << c.text;
    }
}

TEST(Numeric, RefusesText) {
    // Refused forms include inner blanks, a sign anywhere but the front, commas not between digit
    // groups, an incomplete exponent, one past the double range ("1e999") and "&H" text.
    const char* cases[] = {"12A4567890", "AB2004", "",     "  ",  "-",     "+",     ".",
                           "1-2",        "5-",     "- 5",  "1 2", "1.2.3", "&H10",  ",5",
                           "1,",         "1,,2",   "1,.5", "1e",  "1e+",   "1e999", "12-3456789-7"};
    for (const char* c : cases) {
        EXPECT_FALSE(isNumeric(c)) << c;
        EXPECT_EQ(toNumber(c), std::nullopt) << c;
    }
}

}  // namespace
}  // namespace tav::text
