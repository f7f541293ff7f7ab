/*
 * Pins the calendar helpers with tables of inputs and expected results: validation, parsing of the
 * screen forms, mask formatting, long dates and times, conversion between stored text and the
 * file's yymmdd, and the ordering of Date values. Each table loop streams its input into the
 * failure message, so a failing row names itself.
 */
#include "text/dates.h"

#include <gtest/gtest.h>

namespace tav::text {
namespace {

TEST(Dates, ValidatesCalendarDates) {
    struct Case {
        int y, m, d;
        bool valid;
    };
    // These are the leap-year rules: 2000, divisible by 400, is leap; 2100, divisible by 100 only,
    // is not. Year 0 is refused and 9999 is accepted.
    const Case cases[] = {
        {2004, 2, 29, true}, {2000, 2, 29, true},  {2003, 2, 29, false}, {2100, 2, 29, false},
        {2004, 4, 30, true}, {2004, 4, 31, false}, {2004, 12, 31, true}, {2004, 13, 1, false},
        {2004, 0, 1, false}, {2004, 1, 0, false},  {0, 1, 1, false},     {9999, 12, 31, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Dates, ParsesTheScreenForms) {
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    // Two-digit years pivot between 29 and 30: "29" becomes 2029 and "30" becomes 1930. The
    // month/year form takes day 1. Three-digit years, other separators, missing slashes and extra
    // parts are all refused.
    const Case cases[] = {
        {"03/15/2004", Date{2004, 3, 15}},
        {" 03/15/2004 ", Date{2004, 3, 15}},
        {"3/5/2004", Date{2004, 3, 5}},
        {"03/15/04", Date{2004, 3, 15}},
        {"12/31/29", Date{2029, 12, 31}},
        {"01/01/30", Date{1930, 1, 1}},
        {"02/29/2004", Date{2004, 2, 29}},
        {"03/2004", Date{2004, 3, 1}},
        {"13/2004", std::nullopt},
        {"AB/2004", std::nullopt},
        {"00/2004", std::nullopt},
        {"03/04", std::nullopt},
        {"02/29/2003", std::nullopt},
        {"02/30/04", std::nullopt},
        {"03/15/204", std::nullopt},
        {"03-15-2004", std::nullopt},
        {"031504", std::nullopt},
        {"03/15/2004/1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDate(c.text), c.date) << c.text;
        // isDate must agree with parseDate on every row, so the two cannot drift apart.
        EXPECT_EQ(isDate(c.text), c.date.has_value()) << c.text;
    }
}

TEST(Dates, FormatsWithMasks) {
    const Date d{2004, 3, 15};
    EXPECT_EQ(formatDate(d, "mm/dd/yyyy"), "03/15/2004");
    EXPECT_EQ(formatDate(d, "MM/DD/YYYY"), "03/15/2004");
    EXPECT_EQ(formatDate(d, "mm/dd/yy"), "03/15/04");
    EXPECT_EQ(formatDate(d, "MMYYYY"), "032004");
    // yy takes the last two digits of the year, so 2000 gives "00" in the next row.
    EXPECT_EQ(formatDate(d, "yymmdd"), "040315");
    EXPECT_EQ(formatDate(Date{2000, 1, 5}, "yymmdd"), "000105");
    // A single m or d drops the leading zero: 5 prints as "5" and 11 as "11".
    EXPECT_EQ(formatDate(Date{2004, 11, 5}, "m/d/yyyy"), "11/5/2004");
}

TEST(Dates, LongDateAndTimes) {
    EXPECT_EQ(longDate(Date{2026, 12, 7}), "December 7, 2026");
    EXPECT_EQ(longDate(Date{2004, 3, 15}), "March 15, 2004");
    EXPECT_EQ(longDate(Date{2005, 1, 31}), "January 31, 2005");
    EXPECT_EQ(timeHHMM(Time{9, 5}), "09:05");
    EXPECT_EQ(timeHHMM(Time{23, 59}), "23:59");
    // timeUnpadded pads neither field, so 9:05 prints as "9:5".
    EXPECT_EQ(timeUnpadded(Time{9, 5}), "9:5");
    EXPECT_EQ(timeUnpadded(Time{0, 0}), "0:0");
    EXPECT_EQ(timeUnpadded(Time{14, 30}), "14:30");
}

TEST(Dates, ConvertsBetweenStoredAndFileForms) {
    struct Case {
        const char* from;
        const char* to;
    };
    // Anything that is not a full valid date becomes "000000". That covers "0", empty text,
    // February 30 and the month/year form. A four-digit year keeps only its last two digits.
    const Case toFile[] = {
        {"03/15/04", "040315"}, {"03/15/2004", "040315"}, {"12/31/99", "991231"}, {"0", "000000"},
        {"", "000000"},         {"02/30/04", "000000"},   {"03/2004", "000000"},
    };
    for (const auto& c : toFile) EXPECT_EQ(yymmddFromStored(c.from), c.to) << c.from;

    // The reverse direction turns all zeros, blanks or empty text into "0", and a real date into
    // mm/dd/yy.
    const Case fromFile[] = {
        {"040315", "03/15/04"}, {"991231", "12/31/99"}, {"000000", "0"}, {"      ", "0"}, {"", "0"},
    };
    for (const auto& c : fromFile) EXPECT_EQ(storedFromYymmdd(c.from), c.to) << c.from;
}

// Dates order by year, then month, then day, whatever the larger fields below hold.
TEST(DateOrder, EarlierComparesLess) {
    struct Case {
        Date earlier, later;
    };
    for (const Case& c : {Case{{2004, 12, 31}, {2005, 1, 1}}, Case{{2005, 1, 31}, {2005, 2, 1}},
                          Case{{2005, 6, 14}, {2005, 6, 15}}, Case{{1999, 12, 31}, {2000, 1, 1}}}) {
        // Labels every failure of a pair with its earlier date.
        SCOPED_TRACE(std::to_string(c.earlier.year) + "-" + std::to_string(c.earlier.month) + "-" +
                     std::to_string(c.earlier.day));
        EXPECT_LT(c.earlier, c.later);
        EXPECT_GT(c.later, c.earlier);
        EXPECT_FALSE(c.later < c.earlier);
        // Less-than must be false for equal dates, while less-or-equal, on the next line, must
        // hold for them.
        EXPECT_FALSE(c.earlier < c.earlier);
        EXPECT_LE(c.earlier, c.earlier);
    }
}

}  // namespace
}  // namespace tav::text
