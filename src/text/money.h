#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tav::text {

// An amount of money in whole hundredths, so that sums and comparisons are exact whatever the
// number of rows. A double becomes Money once, at the edge, by fromDouble: the one rounding of
// money in C++ (store::centsSql is the same rule in SQL).
class Money {
  public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // Rounded to the cent half away from zero on the value's decimal text at fifteen significant
    // digits, as the masks round (2.675 -> 2.68, -0.005 -> -0.01): the binary 2.67499999...
    // must not become 2.67. Beyond what whole hundredths can count the amount stops at the
    // largest (or smallest) Money, as SQLite's CAST does; an infinity or not-a-number is 0.
    static Money fromDouble(double value);

    constexpr std::int64_t cents() const { return cents_; }
    double toDouble() const { return static_cast<double>(cents_) / 100.0; }
    // In whole units, half away from zero on the exact cents (12.50 -> 13, -12.50 -> -13): the
    // loan amount's whole number, taken from the amount already rounded to the cent.
    constexpr std::int64_t wholeUnits() const {
        const std::int64_t units = cents_ / 100, rest = cents_ % 100;
        return rest >= 50 ? units + 1 : rest <= -50 ? units - 1 : units;
    }

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr auto operator<=>(Money, Money) = default;

  private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}

    std::int64_t cents_ = 0;
};

// The amount of a numeric text (as the screens' numeric test accepts it: "1,000.50", " 12 ")
// to the cent; nullopt when the text is not numeric.
std::optional<Money> parseMoney(std::string_view text);

// Through a numeric mask ("#,##0.00"); exact for any amount below ten trillion.
std::string formatMoney(Money amount, std::string_view mask);

}  // namespace tav::text
