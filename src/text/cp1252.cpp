/*
 * Converts between Windows-1252 bytes and UTF-8, and classifies the high bytes of a piece of text.
 * For encoding, ASCII runs are copied whole; each other byte gets its code point from kHigh
 * (0x80-0x9F) or from its own value (0xA0-0xFF), then becomes two or three UTF-8 bytes. For
 * decoding, each code point is matched back through the same ranges and table.
 */
#include "text/cp1252.h"

#include <array>

#include "text/strings.h"

namespace tav::text {
namespace {

// Code points of bytes 0x80-0x9F; an undefined byte keeps its own number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    cp1252ToUtf8(bytes, out);
    return out;
}

// Every code point here is below U+10000, so two or three UTF-8 bytes at most.
void cp1252ToUtf8(std::string_view bytes, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Runs of ASCII, most of every line, are taken whole.
        std::size_t ascii = i;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        out.append(bytes.substr(i, ascii - i));
        if (ascii == bytes.size()) break;
        // The loop's ++i then steps past this byte, onto the next run.
        i = ascii;
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes from 0xA0 up equal their own code point.
        const char32_t cp = b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b);
        // Worked example, byte 0xE9: the lead byte is 0xC0 | (0xE9 >> 6) = 0xC3, and the last is
        // 0x80 | (0xE9 & 0x3F) = 0xA9.
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    for (char32_t cp : toUtf32(utf8)) {
        // Code points 0x80-0x9F are not copied as they are. They go through the table search,
        // which is how the undefined bytes map back to themselves.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char byte = '?';
        // A linear search over the 32 entries; anything not found stays '?'.
        for (std::size_t i = 0; i < kHigh.size(); ++i) {
            if (kHigh[i] == cp) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += byte;
    }
    return out;
}

// Well-formed as the Unicode standard has it: no overlong form, no surrogate, nothing past
// U+10FFFF.
HighBytes classifyHighBytes(std::string_view bytes) {
    HighBytes seen = HighBytes::None;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second-byte ranges reject overlong forms (E0 needs A0 or more, F0 needs 90 or more),
        // surrogates (ED allows at most 9F) and anything past U+10FFFF (F4 allows at most 8F).
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            // This rejects C0, C1, F5-FF and a stray continuation byte (80-BF) where a lead byte
            // is expected.
            return HighBytes::NotUtf8;
        }
        // A sequence cut off by the end of the piece counts as not UTF-8.
        if (i + length > n) return HighBytes::NotUtf8;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return HighBytes::NotUtf8;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return HighBytes::NotUtf8;
        }
        seen = HighBytes::Utf8;
        i += length;
    }
    return seen;
}

}  // namespace tav::text
