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

// A Windows-1252 file with accented letters must never pass for UTF-8, and text saved as UTF-8
// must always be told apart, whatever the length of its sequences.
TEST(Cp1252, TellsUtf8TextFromWindows1252Bytes) {
    struct Case {
        std::string bytes;
        HighBytes expected;
    };
    const Case cases[] = {
        {"DELA CRUZ  JUAN", HighBytes::None},
        {"", HighBytes::None},
        {"PE\xC3\x91"
         "A",
         HighBytes::Utf8},                      // Ñ in UTF-8
        {"\xE2\x82\xAC 5", HighBytes::Utf8},    // €
        {"\xF0\x9F\x98\x80", HighBytes::Utf8},  // four bytes
        {"PE\xD1"
         "A",
         HighBytes::NotUtf8},                      // Ñ in Windows-1252
        {"JOS\xC9", HighBytes::NotUtf8},           // a lead byte at the end
        {"\xC3\x91\xD1", HighBytes::NotUtf8},      // UTF-8 first, then a Windows-1252 letter
        {"\xC1\x81", HighBytes::NotUtf8},          // overlong
        {"\xE0\x80\x80", HighBytes::NotUtf8},      // overlong
        {"\xED\xA0\x80", HighBytes::NotUtf8},      // surrogate
        {"\xF4\x90\x80\x80", HighBytes::NotUtf8},  // past U+10FFFF
        {"\xE9\x20\x20", HighBytes::NotUtf8},      // é followed by blanks
        {"\x93QUOTED\x94", HighBytes::NotUtf8},    // Windows-1252 quotes
    };
    for (const auto& c : cases) EXPECT_EQ(classifyHighBytes(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace tav::text
