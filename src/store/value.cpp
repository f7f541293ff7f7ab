/*
 * Converts a Value to text, double or 64-bit integer. Text becomes a number only if, once trimmed,
 * it parses as a double from end to end.
 */
#include "store/value.h"

#include <charconv>
#include <stdexcept>

#include "text/mask.h"
#include "text/strings.h"

namespace tav::store {

std::string Value::asText() const {
    if (isNull()) return {};
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    if (isInteger()) return std::to_string(std::get<std::int64_t>(v_));
    // A number reads as the screens show it: 100000, not 1e+05.
    return text::plainNumber(std::get<double>(v_));
}

double Value::asDouble() const {
    if (isNull()) return 0.0;
    if (isInteger()) return static_cast<double>(std::get<std::int64_t>(v_));
    if (isReal()) return std::get<double>(v_);
    const std::string t = text::trim(std::get<std::string>(v_));
    double d = 0.0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), d);
    // Partial parses throw: for "12abc", from_chars stops before "abc". All-blank text throws too,
    // though a null gives 0.
    if (t.empty() || res.ec != std::errc{} || res.ptr != t.data() + t.size()) {
        throw std::invalid_argument("not a number: \"" + std::get<std::string>(v_) + "\"");
    }
    return d;
}

std::int64_t Value::asInt64() const {
    if (isInteger()) return std::get<std::int64_t>(v_);
    // Text and reals both go through asDouble and are then cut toward zero: "3.9" gives 3 and -2.7
    // gives -2.
    return static_cast<std::int64_t>(asDouble());
}

}  // namespace tav::store
