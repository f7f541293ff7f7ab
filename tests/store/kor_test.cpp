#include "store/kor.h"

#include <gtest/gtest.h>

namespace tav::store {
namespace {

TEST(isValidKorNumber, ChecksTheLastDigit) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"1234567897", true},  // sum 183, check digit 7
        {"0000000000", true},  // sum 0, check digit 0
        {"1234567890", false},
        {"1234567891", false},
        {"9999999993", true},  // sum 297, check digit 3
        {"2000000008", true},  // sum 2: check digit 8
        {"", false},
        {"12-3456789-7", false},  // the masked form is not a number
        {"12345678 7", false},
        {"123456789A", false},
        {"0", false},   // nothing weighted would make 0 its own check digit
        {"19", false},  // 1 weighs 1: check digit 9, but not ten digits
        {"7", false},
        {"123456789", false},
        {"12345678957", false},  // eleven digits
        {"+234567897", false},   // a sign is numeric text but not a digit
    };
    for (const auto& c : cases) EXPECT_EQ(isValidKorNumber(c.text), c.valid) << '"' << c.text << '"';
}

TEST(KorNo, OnlyTenDigitsOrTheirDisplayFormAreANumber) {
    const struct {
        const char* typed;
        const char* display;  // displayKorNo
        const char* digits;   // korDigits
    } cases[] = {
        {"1234567897", "12-3456789-7", "1234567897"},
        {"12-3456789-7", "12-3456789-7", "1234567897"},
        {"12345", "12345", "12345"},           // short: as typed, no dashes
        {"12-345-5", "12-345-5", "12-345-5"},  // never more dashes
        {"123456789012", "123456789012", "123456789012"},
        {"12-34A6789-7", "12-34A6789-7", "12-34A6789-7"},
        {"12 3456789 7", "12 3456789 7", "12 3456789 7"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayKorNo(c.typed), c.display) << c.typed;
        EXPECT_EQ(korDigits(c.typed), c.digits) << c.typed;
        EXPECT_EQ(displayKorNo(displayKorNo(c.typed)), c.display) << "shown twice: " << c.typed;
    }
    ASSERT_TRUE(KorNo::parse("12-3456789-7"));
    EXPECT_TRUE(KorNo::parse("12-3456789-7")->hasValidCheckDigit());
    EXPECT_FALSE(KorNo::parse("1234567890")->hasValidCheckDigit());
}

}  // namespace
}  // namespace tav::store
