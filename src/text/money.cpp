#include "text/money.h"

#include <cmath>
#include <limits>

#include "text/mask.h"
#include "text/numeric.h"

namespace tav::text {

Money Money::fromDouble(double value) {
    // A whole amount (every loan amount) is its cents exactly; the mask is for the rest.
    if (std::fabs(value) < 1e13 && std::trunc(value) == value) return Money(static_cast<std::int64_t>(value) * 100);
    // The mask rounds on the decimal text; the digits it leaves are the cents.
    const std::string fixed = formatNumber(value, "0.00");
    const bool negative = fixed.front() == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t cents = 0;
    for (char c : fixed) {
        if (c < '0' || c > '9') continue;
        const int digit = c - '0';
        if (cents > (kMax - digit) / 10) return Money(negative ? std::numeric_limits<std::int64_t>::min() : kMax);
        cents = cents * 10 + digit;
    }
    return Money(negative ? -cents : cents);
}

std::optional<Money> parseMoney(std::string_view text) {
    const std::optional<double> value = toNumber(text);
    if (!value) return std::nullopt;
    return Money::fromDouble(*value);
}

std::string formatMoney(Money amount, std::string_view mask) { return formatNumber(amount.toDouble(), mask); }

}  // namespace tav::text
