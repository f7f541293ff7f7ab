#include "store/kor.h"

#include <algorithm>

#include "text/numeric.h"

namespace tav::store {

std::optional<int> korCheckDigit(std::string_view digits) {
    constexpr int kWeights[] = {1, 3, 7, 1, 3, 7, 1, 3, 7};
    if (digits.size() < std::size(kWeights)) return std::nullopt;
    int sum = 0;
    for (std::size_t i = 0; i < std::size(kWeights); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
        sum += (digits[i] - '0') * kWeights[i];
    }
    return (10 - sum % 10) % 10;
}

// Only ten digits are a number: a shorter text would pass the sum of the digits it has ("19").
bool isValidKorNumber(std::string_view text) {
    if (text.size() != 10 || !tav::text::isNumeric(text)) return false;
    // The numeric test lets signs, separators and blanks through; none of them is a digit to weigh.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return korCheckDigit(text) == text.back() - '0';
}

}  // namespace tav::store

namespace tav::store {

namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<KorNo> KorNo::parse(std::string_view text) {
    if (text.size() == 10 && allDigits(text)) return KorNo(std::string(text));
    if (text.size() == 12 && text[2] == '-' && text[10] == '-') {
        std::string digits = std::string(text.substr(0, 2)) + std::string(text.substr(3, 7)) + text[11];
        if (allDigits(digits)) return KorNo(std::move(digits));
    }
    return std::nullopt;
}

std::string KorNo::display() const {
    return digits_.substr(0, 2) + "-" + digits_.substr(2, 7) + "-" + digits_.substr(9, 1);
}

std::string displayKorNo(std::string_view typed) {
    const auto number = KorNo::parse(typed);
    return number ? number->display() : std::string(typed);
}

std::string korDigits(std::string_view typed) {
    const auto number = KorNo::parse(typed);
    return number ? number->digits() : std::string(typed);
}

}  // namespace tav::store
