#pragma once

// What the applicable month prompt tells the clerk; the command line says the same.
namespace tav::billing::messages {

inline constexpr const char* kEnterMonth = "Please enter valid applicable month.";
inline constexpr const char* kMonthNotNumeric = "Invalid applicable month entered.";
inline constexpr const char* kInvalidMonth = "You entered an invalid applicable month.";
inline constexpr const char* kNonNumericMonth = "You entered a non-numeric applicable month.";

}  // namespace tav::billing::messages
