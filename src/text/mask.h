#pragma once

#include <string>
#include <string_view>

// Numeric masks as the screens, files and reports use them: "#" an optional digit, "0" a required
// digit, "," (anywhere in the integer part) thousands grouping, "." the decimal point; any other
// character is a literal kept in place ("00-0000000-0").
namespace tav::text {

// Rounds to the mask's decimals half away from zero. A negative value gets a leading '-' unless
// everything shown is zero.
std::string formatNumber(double value, std::string_view mask);

// The value of a numeric text through the mask; a text that is not numeric comes back unchanged.
std::string formatText(std::string_view text, std::string_view mask);

// Rounds halves to the even neighbour (2.5 -> 2, 0.125 -> 0.12).
double roundHalfEven(double value, int decimals);

// The shortest plain text of a value at 15 significant digits: 150.5, 1250, 0.3, 1E+15.
std::string plainNumber(double value);

}  // namespace tav::text
