/*
 * Parses typed numeric text in one pass: each accepted character is copied into a clean copy that
 * std::from_chars can read, with '+' and thousands commas dropped. Any leftover character makes
 * the text non-numeric.
 */
#include "text/numeric.h"

#include <charconv>
#include <string>

#include "text/strings.h"

namespace tav::text {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the digits at `i` into `out`; returns how many there were.
std::size_t takeDigits(const std::string& t, std::size_t& i, std::string& out) {
    std::size_t n = 0;
    // Stops at the first non-digit and leaves `i` there, so the caller goes on from that
    // character.
    for (; i < t.size() && isDigit(t[i]); ++i, ++n) out += t[i];
    return n;
}

}  // namespace

std::optional<double> toNumber(std::string_view s) {
    // Example: "  -1,250.5 " trims to "-1,250.5" and is cleaned to "-1250.5".
    std::string t = trim(s);
    std::string clean;  // what from_chars can read: no '+', no separators
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') clean += '-';
        ++i;
    }
    std::size_t digits = takeDigits(t, i, clean);
    // A comma is skipped only after at least one digit and only when a digit follows it, so "1,"
    // and ",5" fail while "1,2" reads as 12.
    while (digits > 0 && i + 1 < t.size() && t[i] == ',' && isDigit(t[i + 1])) {
        ++i;
        takeDigits(t, i, clean);
    }
    if (i < t.size() && t[i] == '.') {
        clean += t[i++];
        digits += takeDigits(t, i, clean);
    }
    // Counts integer and decimal digits together: "5." and ".5" pass, but a lone "." or a bare
    // sign does not.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        clean += t[i++];
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean += t[i++];
        if (takeDigits(t, i, clean) == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;

    double value = 0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // An exponent out of a double's range, such as "1e999", fails here with a range error.
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return std::nullopt;
    return value;
}

bool isNumeric(std::string_view s) { return toNumber(s).has_value(); }

}  // namespace tav::text
