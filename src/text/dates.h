#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tav::text {

struct Date {
    int year;
    int month;
    int day;
    // Field by field from the year down: earlier dates compare less.
    auto operator<=>(const Date&) const = default;
    bool operator==(const Date&) const = default;
};

struct Time {
    int hour;
    int minute;
    bool operator==(const Time&) const = default;
};

// Gregorian calendar, years 1 to 9999.
bool isValidDate(int y, int m, int d);

// Reads "MM/DD/YYYY", "MM/DD/YY" and the month/year form "MM/YYYY" (day 1); blanks around are
// allowed and a month or day may have one digit. Two-digit years 00-29 are 20xx, 30-99 19xx.
std::optional<Date> parseDate(std::string_view s);
bool isDate(std::string_view s);

// Mask letters, case-insensitive: "m"/"mm" month, "mmm"/"mmmm" month name, "d"/"dd" day,
// "yy"/"yyyy" year; anything else is copied ("mm/dd/yyyy", "MMYYYY", "yymmdd").
std::string formatDate(const Date& date, std::string_view mask);

// "December 7, 2026".
std::string longDate(const Date& date);

// "09:05" and "9:5".
std::string timeHHMM(const Time& time);
std::string timeUnpadded(const Time& time);

// Stored "MM/DD/YY" or "MM/DD/YYYY" to the file field "yymmdd"; "000000" when the text holds
// no such date (the "0" stored for a missing date, an empty text).
std::string yymmddFromStored(std::string_view stored);

// A file field "yymmdd" to the stored "MM/DD/YY" by position alone, as the import reads it;
// "0" for a blank or "000000" field.
std::string storedFromYymmdd(std::string_view yymmdd);

}  // namespace tav::text
