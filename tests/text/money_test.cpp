#include "text/money.h"

#include <gtest/gtest.h>

namespace tav::text {
namespace {

TEST(Money, ParsesTypedAmountsToTheCent) {
    const struct {
        const char* typed;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"1,000.50", 100050}, {" 12 ", 1200},     {"2.675", 268},  // half away from zero on the text
        {"-0.005", -1},       {"0.004", 0},       {"1e3", 100000}, {"abc", std::nullopt},
        {"", std::nullopt},   {"12.5.1", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Money> got = parseMoney(c.typed);
        ASSERT_EQ(got.has_value(), c.cents.has_value()) << c.typed;
        if (got) {
            EXPECT_EQ(got->cents(), *c.cents) << c.typed;
        }
    }
}

// Ten cents added a million times drift in doubles; whole hundredths do not.
TEST(Money, SumsExactlyWhereDoublesDrift) {
    Money sum;
    double drifting = 0.0;
    for (int i = 0; i < 1000000; ++i) {
        sum += Money::fromDouble(0.1);
        drifting += 0.1;
    }
    EXPECT_EQ(sum.cents(), 10000000);
    EXPECT_NE(drifting, 100000.0) << "the double sum drifts, which is why Money exists";
    EXPECT_EQ(formatMoney(sum, "#,##0.00"), "100,000.00");
}

// The loan amount's whole number comes from the amount already taken to the cent, half away from
// zero: 999,999.495 is 1,000,000.00 and so 1,000,000, the first loan amount the file cannot hold.
TEST(Money, WholeUnitsRoundTheCentsHalfAwayFromZero) {
    const struct {
        double amount;
        std::int64_t units;
    } cases[] = {
        {12.49, 12},    {12.5, 13},          {12.495, 13},         {-12.5, -13},  {-12.49, -12},
        {0.004, 0},     {999999.49, 999999}, {999999.495, 1000000}, {1e20, 92233720368547758},
        {-1e20, -92233720368547758},
        // Whole amounts, taken without the mask below 1e13 and through it from there.
        {0.0, 0},       {-0.0, 0},           {1000000.0, 1000000}, {-7.0, -7},    {9999999999999.0, 9999999999999},
        {1e13, 10000000000000},              {-9999999999999.0, -9999999999999},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::fromDouble(c.amount).wholeUnits(), c.units) << c.amount;
}

TEST(Money, FormatsThroughMasks) {
    EXPECT_EQ(formatMoney(Money::fromCents(123456789012), "#,##0.00"), "1,234,567,890.12");
    EXPECT_EQ(formatMoney(Money::fromCents(-5), "#,##0.00"), "-0.05");
    EXPECT_EQ(formatMoney(Money::fromCents(0), "#####0.00"), "0.00");
}

}  // namespace
}  // namespace tav::text
