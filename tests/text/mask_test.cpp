/*
 * Pins the number formatting functions. It covers masks with grouping, zero padding and literal
 * separators, and half-away-from-zero rounding done on the decimal text. It also checks agreement
 * with printf away from ties, optional decimals, masks applied to text, round-half-even and the
 * shortest plain text at fifteen digits. Most tests loop over a table of MaskCase rows and print
 * the value and mask on a failure.
 */
#include "text/mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tav::text {
namespace {

// One row: the double passed in, the mask, and the exact text formatNumber must return.
struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(FormatNumber, AppliesMasks) {
    // A mask never cuts digits: 1234567 under "000000" keeps all seven. Under "00-0000" the extra
    // digits go left of the first literal, giving "12345-6789". A negative value puts '-' ahead of
    // the zero padding.
    const MaskCase cases[] = {
        {1250, "#,##0.00", "1,250.00"},
        {0.5, "#,##0.00", "0.50"},
        {0, "#,##0.00", "0.00"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {123456789012.5, "#,##0.00", "123,456,789,012.50"},
        {1234567.891, "##,###,##0.00", "1,234,567.89"},
        {1234567890.12, "#,###,###,##0.00", "1,234,567,890.12"},
        {99.5, "#,###,###,##0.00", "99.50"},
        {1234567, "##,##0", "1,234,567"},
        {12345.6, "###,##0.00", "12,345.60"},
        {123.45, "#####0.00", "123.45"},
        {0.1 + 0.2, "#####0.00", "0.30"},
        {1000.5, "######0.00", "1000.50"},
        {5, "####0", "5"},
        {0, "####0", "0"},
        {1234567, "####0", "1234567"},
        {12345, "0000000", "0012345"},
        {150.5 * 100, "0000000", "0015050"},
        {9000, "000000", "009000"},
        {1234567, "000000", "1234567"},
        {18350, "000000000", "000018350"},
        {-150, "000000000", "-000000150"},
        {1234567897, "00-0000000-0", "12-3456789-7"},
        {123456789, "00-0000000-0", "01-2345678-9"},
        {5, "00-0000000-0", "00-0000000-5"},
        {32004, "00-0000", "03-2004"},
        {123456789, "00-0000", "12345-6789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheDecimalText) {
    // Rounding works on the decimal text, so 2.675 gives 2.68 even though the binary value lies
    // just below the tie. A result that rounds to zero loses its sign: -0.004 gives "0.00".
    const MaskCase cases[] = {
        {2.675, "#,##0.00", "2.68"},  // stored as 2.67499999...
        {1.005, "#,##0.00", "1.01"},     {1.004, "#,##0.00", "1.00"},
        {-2.675, "#,##0.00", "-2.68"},   {999.995, "#,##0.00", "1,000.00"},
        {9.995, "#####0.00", "10.00"},   {2.5, "####0", "3"},
        {-2.5, "####0", "-3"},           {999.5, "##,##0", "1,000"},
        {0.0000001, "#,##0.00", "0.00"}, {-0.004, "#,##0.00", "0.00"},
        {-0.005, "#,##0.00", "-0.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

// Away from a tie every rounding gives the same digits, so printf's (exact on the binary value)
// stands for the decimal text's there: across magnitudes, signs and places, and values a hair
// from a tie. Past fifteen significant digits the decimal text rounds first, as the last cases pin.
TEST(FormatNumber, AwayFromATieRoundsAsTheExactValueDoes) {
    int compared = 0;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        // Zero decimals gives the mask "0"; two decimals gives "0.00".
        const std::string mask = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
        for (double magnitude : {1e-3, 0.37, 1.0, 12.34, 999.99, 123456.789, 98765432.1}) {
            for (double step : {0.0, 0.123456, 0.987654, 0.4991, 0.5009}) {
                for (double sign : {1.0, -1.0}) {
                    // The step scales with the place. At two decimals a step of 0.4991 adds
                    // 0.004991, which puts the value just short of a tie.
                    const double value = sign * (magnitude + step * std::pow(10.0, -decimals));
                    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
                    // This skips values whose scaled fraction lies within 1e-6 of one half. There,
                    // printf's exact-binary rounding and the decimal-text rounding may differ.
                    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6) continue;  // a tie: see above
                    char expected[64];
                    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
                    std::string want = expected;
                    // printf can print "-0.00" for a tiny negative value, but formatNumber gives
                    // zero no sign, so the expected text drops it.
                    if (want.find_first_not_of("-0.") == std::string::npos && want.front() == '-') want.erase(0, 1);
                    EXPECT_EQ(formatNumber(value, mask), want) << value << " " << mask;
                    ++compared;
                }
            }
        }
    }
    // The loops try 5 place counts × 7 magnitudes × 5 steps × 2 signs, which is 350 candidates.
    // The floor of 300 fails the test if the tie skip ever removes most of them.
    EXPECT_GT(compared, 300) << "the table lost its cases";
    // 10000000000.004992 has seventeen significant digits. Taken to fifteen, it becomes
    // 10000000000.0050, and half away from zero then gives .01, where printf on the exact value
    // would give .00.
    const MaskCase past[] = {
        {10000000000.004992, "0.00", "10000000000.01"},
        {-3300000000000.499, "0", "-3300000000001"},
        {3300000000000.001, "0.000", "3300000000000.000"},
    };
    for (const auto& c : past) EXPECT_EQ(formatNumber(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(FormatNumber, OptionalDecimalsDropTrailingZeros) {
    // A '#' after the point is dropped when it would be zero; a '0' always stays, so 1.0 gives
    // "1.0".
    EXPECT_EQ(formatNumber(1.5, "0.0#"), "1.5");
    EXPECT_EQ(formatNumber(1.25, "0.0#"), "1.25");
    EXPECT_EQ(formatNumber(1.0, "0.0#"), "1.0");
}

TEST(FormatText, FormatsNumericTextAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* mask;
        const char* expected;
    };
    // Text that reads as a number is formatted like that number, blanks trimmed. Text with
    // letters, or text already holding the mask's literals, comes back unchanged, and empty text
    // stays empty.
    const Case cases[] = {
        {"1234567897", "00-0000000-0", "12-3456789-7"},
        {"0123456789", "00-0000000-0", "01-2345678-9"},
        {"032004", "00-0000", "03-2004"},
        {"1,250", "#,##0.00", "1,250.00"},
        {" 12 ", "0000", "0012"},
        {"ABC", "00-0000000-0", "ABC"},
        {"12A4567890", "00-0000000-0", "12A4567890"},
        {"", "#,##0.00", ""},
        {"12-3456789-7", "00-0000000-0", "12-3456789-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatText(c.text, c.mask), c.expected) << c.text << " " << c.mask;
}

TEST(RoundHalfEven, RoundsTiesToEven) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Unlike formatNumber, ties go to the even digit at the given place: 2.665 gives 2.66 and
    // 2.675 gives 2.68. EXPECT_DOUBLE_EQ allows a few units in the last place.
    const Case cases[] = {
        {2.5, 0, 2},        {3.5, 0, 4},         {-2.5, 0, -2},          {2.6, 0, 3},
        {0.125, 2, 0.12},   {0.135, 2, 0.14},    {-0.125, 2, -0.12},     {2.665, 2, 2.66},
        {2.675, 2, 2.68},   {1.2351, 2, 1.24},   {1234.565, 2, 1234.56}, {0.0001, 2, 0},
        {999.995, 2, 1000}, {0.1 + 0.2, 2, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

TEST(PlainNumber, GivesShortestTextAtFifteenDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // Values print with at most fifteen significant digits and no trailing zeros. From 1e15 up,
    // and below 0.0001, they switch to exponent form with a signed two-digit exponent. -0.0 prints
    // as "0".
    const Case cases[] = {
        {150.5, "150.5"},
        {1250, "1250"},
        {0, "0"},
        {-0.0, "0"},
        {-3.25, "-3.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-10, "-2.5E-10"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainNumber(c.value), c.expected) << c.expected;
}

}  // namespace
}  // namespace tav::text
