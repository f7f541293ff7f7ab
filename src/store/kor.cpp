#include "store/kor.h"

#include <algorithm>

#include "text/numeric.h"

namespace tav::store {

bool IsValidKORNo(std::string_view text) {
    if (!tav::text::isNumeric(text)) return false;
    // The numeric test lets signs, separators and blanks through; none of them is a digit to weigh.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;

    constexpr int kWeights[] = {1, 3, 7, 1, 3, 7, 1, 3, 7};
    int sum = 0;
    for (std::size_t i = 0; i + 1 < text.size() && i < std::size(kWeights); ++i) {
        sum += (text[i] - '0') * kWeights[i];
    }
    const int check = (10 - sum % 10) % 10;
    return check == text.back() - '0';
}

}  // namespace tav::store
