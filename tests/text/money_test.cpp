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

// A tenth of a cent added a million times drifts in doubles; whole hundredths do not.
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

TEST(Money, FormatsThroughMasks) {
    EXPECT_EQ(formatMoney(Money::fromCents(123456789012), "#,##0.00"), "1,234,567,890.12");
    EXPECT_EQ(formatMoney(Money::fromCents(-5), "#,##0.00"), "-0.05");
    EXPECT_EQ(formatMoney(Money::fromCents(0), "#####0.00"), "0.00");
}

}  // namespace
}  // namespace tav::text
