/*
 * Reads and writes dates and times as text, and converts between the stored month/day/year form
 * and the file's yymmdd field. parseDate tries a full date first and a month/year form second.
 * formatDate expands a mask one run of equal letters at a time.
 */
#include "text/dates.h"

#include <array>

#include "text/strings.h"

namespace tav::text {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};

// Only plain digits, of a length within the bounds: "7" and "07" give 7, while "+7" and "123" (for
// at most 2) give nothing.
std::optional<int> digitsValue(std::string_view s, std::size_t minLen, std::size_t maxLen) {
    if (s.size() < minLen || s.size() > maxLen) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<int> yearValue(std::string_view s, bool allowTwoDigits) {
    if (s.size() == 4) return digitsValue(s, 4, 4);
    if (s.size() != 2 || !allowTwoDigits) return std::nullopt;
    std::optional<int> y = digitsValue(s, 2, 2);
    if (!y) return std::nullopt;
    // The pivot is at 30: "29" gives 2029 and "30" gives 1930.
    return *y < 30 ? 2000 + *y : 1900 + *y;
}

std::string padded(int v, std::size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The order is month, day, year, so "12/07/26" is December 7, 2026.
std::optional<Date> parseDayDate(std::string_view s) {
    std::vector<std::string> parts = split(trim(s), '/');
    if (parts.size() != 3) return std::nullopt;
    auto m = digitsValue(parts[0], 1, 2);
    auto d = digitsValue(parts[1], 1, 2);
    auto y = yearValue(parts[2], true);
    if (!m || !d || !y || !isValidDate(*y, *m, *d)) return std::nullopt;
    return Date{*y, *m, *d};
}

}  // namespace

bool isValidDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A century year is a leap year only if it divides by 400: 1900 is not, 2000 is.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::optional<Date> parseDate(std::string_view s) {
    if (std::optional<Date> date = parseDayDate(s)) return date;
    // Month and year alone need four year digits: "03/04" would read as a month and a day.
    std::vector<std::string> parts = split(trim(s), '/');
    if (parts.size() != 2) return std::nullopt;
    auto m = digitsValue(parts[0], 1, 2);
    auto y = yearValue(parts[1], false);
    // Day 1 is always valid, so this checks only the year and month ranges.
    if (!m || !y || !isValidDate(*y, *m, 1)) return std::nullopt;
    return Date{*y, *m, 1};
}

bool isDate(std::string_view s) { return parseDate(s).has_value(); }

// Each run of one letter, in either case, is a token. "mmmm d, yyyy" gives the full month name, a
// space, the day without padding, ", " copied, and four year digits. A run of another length, such
// as "yyy", is copied as it stands.
std::string formatDate(const Date& date, std::string_view mask) {
    std::string out;
    for (std::size_t i = 0; i < mask.size();) {
        char c = lower(mask[i]);
        std::size_t run = 1;
        while (i + run < mask.size() && lower(mask[i + run]) == c) ++run;
        std::string_view token = mask.substr(i, run);
        i += run;
        // The run length is the padded width: month 3 with "mm" gives "03".
        if (c == 'm' && run <= 2) {
            out += padded(date.month, run);
        } else if (c == 'm') {
            std::string_view name = date.month >= 1 && date.month <= 12 ? kMonthNames[date.month - 1] : "";
            // A run of three gives the first three letters; four or more give the whole name.
            out += run == 3 ? name.substr(0, 3) : name;
        } else if (c == 'd' && run <= 2) {
            out += padded(date.day, run);
        } else if (c == 'y' && run == 4) {
            out += padded(date.year, 4);
        } else if (c == 'y' && run == 2) {
            // The year is reduced to its last two digits: 2026 % 100 gives "26".
            out += padded(date.year % 100, 2);
        } else {
            out += token;
        }
    }
    return out;
}

std::string longDate(const Date& date) { return formatDate(date, "mmmm d, yyyy"); }

std::string timeHHMM(const Time& time) { return padded(time.hour, 2) + ":" + padded(time.minute, 2); }

std::string timeUnpadded(const Time& time) {
    return std::to_string(time.hour) + ":" + std::to_string(time.minute);
}

std::string yymmddFromStored(std::string_view stored) {
    std::optional<Date> date = parseDayDate(stored);
    // Worked example: "12/07/2026" gives "261207". Text that does not parse as a full date, such
    // as "0", gives "000000".
    return date ? formatDate(*date, "yymmdd") : "000000";
}

std::string storedFromYymmdd(std::string_view yymmdd) {
    std::string t = trim(yymmdd);
    // Blank or all-zero fields give the stored "0" for a missing date.
    if (t.empty() || t == "000000") return "0";
    // Positions are taken from the untrimmed field and not checked as a date: "261207" gives
    // "12/07/26".
    return substr(yymmdd, 2, 2) + "/" + substr(yymmdd, 4, 2) + "/" + substr(yymmdd, 0, 2);
}

}  // namespace tav::text
