#include "store/kor.h"

#include <gtest/gtest.h>

namespace tav::store {
namespace {

TEST(IsValidKORNo, ChecksTheLastDigit) {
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
        {"0", true},  // nothing weighted: check digit 0
        {"7", false},
        {"12345678957", true},  // the tenth position carries no weight: the sum stays
                                // 183
        {"+234567897", false},  // a sign is numeric text but not a digit
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidKORNo(c.text), c.valid) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tav::store
