#pragma once

#include <optional>
#include <string_view>

// The numeric test the screens apply to typed text. Accepted: blanks around, one leading sign,
// digits with ',' thousands separators between them (their spacing is not checked: "1,2" is 12,
// as the platform reads it), an optional decimal part (".5" and "5." are numbers) and an optional
// exponent ("1e5", which the platform accepts too). Not accepted: "&H" hex forms, a trailing
// sign, blanks inside, and values beyond the range of a double.
namespace tav::text {

bool isNumeric(std::string_view s);

// The value of a numeric text; nullopt when the text is not numeric.
std::optional<double> toNumber(std::string_view s);

}  // namespace tav::text
