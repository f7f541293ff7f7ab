#include "text/mask.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "text/numeric.h"

namespace tav::text {
namespace {

// A double as decimal digits at 15 significant digits. Amounts are rounded on this text rather
// than on the binary value: 2.675 is stored as 2.67499999..., yet a money tool must show 2.68.
// Fifteen digits are all a double holds reliably, so the binary noise below them is dropped.
struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no point
    int point = 0;       // digits before the decimal point (may be <= 0 or > digits.size())
};

Decimal toDecimal(double value) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    Decimal d;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits += c;
    d.point = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
    return d;
}

enum class Rounding { HalfAwayFromZero, HalfEven };

struct Fixed {
    bool negative = false;
    std::string whole;     // no leading zeros; empty for a zero integer part
    std::string fraction;  // exactly the requested number of decimals
};

bool allZero(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// A value well away from a tie at the requested place rounds the same by any rule, so its digits
// come from the scaled value rounded, without the decimal text: an amount shown on every find.
// Below 1e10 scaled, neither the product's error nor the text's fifteen digits reach the margin.
std::optional<Fixed> toFixedAwayFromATie(double value, int decimals) {
    constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4 || !std::isfinite(value)) return std::nullopt;
    const double scaled = std::fabs(value) * kPowers[decimals];
    if (scaled >= 1e10) return std::nullopt;
    const double below = std::floor(scaled);
    const double part = scaled - below;
    if (std::fabs(part - 0.5) <= 1e-3) return std::nullopt;
    std::string digits = std::to_string(static_cast<long long>(part > 0.5 ? below + 1 : below));
    const auto n = static_cast<std::size_t>(decimals);
    if (digits.size() <= n) digits.insert(0, n + 1 - digits.size(), '0');
    Fixed f;
    f.negative = std::signbit(value);
    f.fraction = digits.substr(digits.size() - n);
    f.whole = digits.substr(0, digits.size() - n);
    if (f.whole == "0") f.whole.clear();
    return f;
}

Fixed toFixed(double value, int decimals, Rounding mode) {
    if (std::optional<Fixed> quick = toFixedAwayFromATie(value, decimals)) return *std::move(quick);
    Decimal d = toDecimal(value);
    std::string whole, frac;
    if (d.point <= 0) {
        frac = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    } else if (static_cast<std::size_t>(d.point) >= d.digits.size()) {
        whole = d.digits + std::string(d.point - d.digits.size(), '0');
    } else {
        whole = d.digits.substr(0, d.point);
        frac = d.digits.substr(d.point);
    }
    auto n = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    std::string rest = frac.size() > n ? frac.substr(n) : std::string();
    frac.resize(n, '0');

    bool up = false;
    if (!rest.empty()) {
        if (mode == Rounding::HalfAwayFromZero) {
            up = rest[0] >= '5';
        } else {
            char last = !frac.empty() ? frac.back() : !whole.empty() ? whole.back() : '0';
            up = rest[0] > '5' || (rest[0] == '5' && (!allZero(rest.substr(1)) || (last - '0') % 2 == 1));
        }
    }
    std::string all = whole + frac;
    if (up) {
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        if (i == 0)
            all.insert(all.begin(), '1');
        else
            ++all[i - 1];
    }
    Fixed f;
    f.negative = d.negative;
    f.fraction = all.substr(all.size() - n);
    f.whole = all.substr(0, all.size() - n);
    std::size_t significant = f.whole.find_first_not_of('0');
    f.whole.erase(0, significant == std::string::npos ? f.whole.size() : significant);
    return f;
}

bool isPlaceholder(char c) { return c == '#' || c == '0'; }

// Places the integer digits into the placeholders from the right; literals stay where they are,
// digits beyond the placeholders go in front of the leftmost one.
std::string formatWhole(std::string digits, std::string_view mask, bool grouping) {
    std::size_t leftmost = mask.find_first_of("#0");
    std::size_t firstZero = mask.find('0');
    if (firstZero != std::string_view::npos) {
        std::size_t required = 0;
        for (std::size_t i = firstZero; i < mask.size(); ++i) required += isPlaceholder(mask[i]);
        if (digits.size() < required) digits.insert(0, required - digits.size(), '0');
    }

    std::string out;  // built backwards
    std::size_t placed = 0;
    auto put = [&](char c) {
        if (grouping && placed > 0 && placed % 3 == 0) out += ',';
        out += c;
        ++placed;
    };
    auto putRest = [&] {
        while (!digits.empty()) {
            put(digits.back());
            digits.pop_back();
        }
    };
    if (leftmost == std::string_view::npos) putRest();
    for (std::size_t i = mask.size(); i-- > 0;) {
        if (!isPlaceholder(mask[i])) {
            out += mask[i];
            continue;
        }
        if (!digits.empty()) {
            put(digits.back());
            digits.pop_back();
        }
        if (i == leftmost) putRest();
    }
    return std::string(out.rbegin(), out.rend());
}

// '#' decimals drop trailing zeros; '0' decimals always show.
std::string formatFraction(std::string_view digits, std::string_view mask) {
    std::size_t keep = 0, k = 0;
    for (char c : mask) {
        if (!isPlaceholder(c)) continue;
        if (c == '0' || digits[k] != '0') keep = k + 1;
        ++k;
    }
    std::string out;
    k = 0;
    for (char c : mask) {
        if (!isPlaceholder(c))
            out += c;
        else if (k < keep)
            out += digits[k++];
    }
    return out;
}

}  // namespace

std::string formatNumber(double value, std::string_view mask) {
    if (!std::isfinite(value)) return plainNumber(value);
    std::size_t dot = mask.find('.');
    std::string_view wholeMask = mask.substr(0, dot);
    std::string_view fracMask = dot == std::string_view::npos ? std::string_view() : mask.substr(dot + 1);

    std::string wholePlain;
    for (char c : wholeMask)
        if (c != ',') wholePlain += c;
    bool grouping = wholePlain.size() != wholeMask.size();
    int decimals = 0;
    for (char c : fracMask) decimals += isPlaceholder(c);

    Fixed f = toFixed(value, decimals, Rounding::HalfAwayFromZero);
    std::string out = formatWhole(f.whole, wholePlain, grouping);
    if (dot != std::string_view::npos) out += '.' + formatFraction(f.fraction, fracMask);
    bool zero = f.whole.empty() && allZero(f.fraction);
    return f.negative && !zero ? '-' + out : out;
}

std::string formatText(std::string_view text, std::string_view mask) {
    std::optional<double> v = toNumber(text);
    return v ? formatNumber(*v, mask) : std::string(text);
}

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    Fixed f = toFixed(value, decimals, Rounding::HalfEven);
    std::string s = (f.negative ? "-" : "") + (f.whole.empty() ? std::string("0") : f.whole);
    if (!f.fraction.empty()) s += '.' + f.fraction;
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

std::string plainNumber(double value) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) {
        char buf[16];
        auto res = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, res.ptr);
    }
    Decimal d = toDecimal(value);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    int exponent = d.point - 1;
    std::string out = d.negative ? "-" : "";
    if (exponent < -4 || exponent > 14) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(0, "0");
        return out + (exponent < 0 ? "E-" : "E+") + e;
    }
    if (d.point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    auto point = static_cast<std::size_t>(d.point);
    if (point >= d.digits.size()) return out + d.digits + std::string(point - d.digits.size(), '0');
    return out + d.digits.substr(0, point) + '.' + d.digits.substr(point);
}

}  // namespace tav::text
