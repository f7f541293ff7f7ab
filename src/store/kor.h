#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav::store {

// True when `text` is ten digits whose last is the check digit of the nine before it (weights
// 1, 3, 7 repeating). Callers pass the ten digits without dashes.
bool isValidKorNumber(std::string_view text);

// The check digit of a KOR number's first nine digits (the same weights); nullopt unless
// `digits` begins with nine digits.
std::optional<int> korCheckDigit(std::string_view digits);

// The mask through which a KOR number is shown.
inline constexpr const char* kKorMask = "00-0000000-0";

// A KOR number: ten digits, kept without dashes in files and tables, shown as "00-0000000-0".
class KorNo {
  public:
    // Ten digits, or the display form NN-NNNNNNN-N with digits in it; nothing else is a number.
    static std::optional<KorNo> parse(std::string_view text);

    const std::string& digits() const { return digits_; }
    std::string display() const;
    bool hasValidCheckDigit() const { return isValidKorNumber(digits_); }

  private:
    explicit KorNo(std::string digits) : digits_(std::move(digits)) {}

    std::string digits_;
};

// The display form of a typed text that is a KOR number; any other text as it stands, so a
// wrong entry is shown as typed and never gains more dashes.
std::string displayKorNo(std::string_view typed);

// The ten digits of a typed text that is a KOR number; any other text as it stands.
std::string korDigits(std::string_view typed);

}  // namespace tav::store
