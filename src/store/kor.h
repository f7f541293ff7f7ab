#pragma once

#include <string_view>

namespace tav::store {

// True when `text` is a number whose last digit is the check digit of the digits before it
// (weights 1, 3, 7 repeating over the first nine). Callers pass the ten digits without dashes.
bool IsValidKORNo(std::string_view text);

}  // namespace tav::store
