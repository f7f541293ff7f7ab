#include "text/cp1252.h"

#include <gtest/gtest.h>

namespace tav::text {
namespace {

TEST(Cp1252, DecodesAndEncodesCharacters) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"PE\xD1"
         "A",
         "PEÑA"},
        {"\x80", "€"},
        {"\x8A\x9A", "Šš"},
        {"\x91\x92\x93\x94", "‘’“”"},
        {"\x96\x97", "–—"},
        {"\x9F\xFF", "Ÿÿ"},
        {"\xA0\xE9", "\u00A0é"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {std::string("A\0B", 3), std::string("A\0B", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, CharactersWithoutASingleByteBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("A中B"), "A?B");
    EXPECT_EQ(utf8ToCp1252("\u0080"), "?");  // byte 80 is the euro sign, not this control
    EXPECT_EQ(utf8ToCp1252("\u0100😀"), "??");
}

}  // namespace
}  // namespace tav::text
