#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tav::text {

// An amount of money in whole hundredths, so that sums and comparisons are exact whatever the
// number of rows. Doubles are turned into Money once, at the edge, rounded to the cent.
class Money {
  public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // Rounded to the cent half away from zero, on the value's decimal text (2.675 -> 2.68).
    static Money fromDouble(double value);

    constexpr std::int64_t cents() const { return cents_; }
    double toDouble() const { return static_cast<double>(cents_) / 100.0; }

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
