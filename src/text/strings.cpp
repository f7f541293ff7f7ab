/*
 * Converts between UTF-8 and code points, and builds trimming, case mapping, character counting,
 * slicing and padding on those conversions. The positional helpers substr, left and right decode
 * to UTF-32, slice and encode again, while length counts lead bytes without decoding. Case mapping
 * moves ASCII and Latin-1 letters by 0x20, and the case-insensitive comparisons compare
 * upper-cased copies.
 */
#include "text/strings.h"

namespace tav::text {
namespace {

// Only space and tab count as blanks, so trim keeps newlines and carriage returns.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Writes one to four bytes by range. Example: 0xD1 gives 0xC3 (0xC0 | 3) then 0x91 (0x80 | 0x11).
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::u32string toUtf32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two,
        // 11110xxx three. A stray continuation byte or any other lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            // Not valid UTF-8: keep the byte as its Latin-1 character rather than lose it.
            out += static_cast<char32_t>(c);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte (0x1F, 0x0F or 0x07 for one to three
        // continuations). Example: C3 91 gives (0x03 << 6) | 0x11 = 0xD1.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken sequence gives up only its lead byte. The following bytes are read again on
        // their own.
        if (!ok) {
            out += static_cast<char32_t>(c);
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) appendUtf8(out, cp);
    return out;
}

std::string toUpper(std::string_view s) {
    bool ascii = true;
    for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII is mapped in place and skips the UTF-32 round trip.
    if (ascii) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    std::u32string u = toUtf32(s);
    for (char32_t& cp : u) {
        // Latin-1 lower-case letters sit 0x20 above their capitals. The one non-letter code point
        // in that range is left alone.
        if ((cp >= U'a' && cp <= U'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) cp -= 0x20;
    }
    return toUtf8(u);
}

std::string toLower(std::string_view s) {
    std::u32string u = toUtf32(s);
    for (char32_t& cp : u) {
        // Always goes through UTF-32; capitals become lower case by adding 0x20, again skipping
        // the one non-letter in the range.
        if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) cp += 0x20;
    }
    return toUtf8(u);
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string substr(std::string_view s, std::size_t start, std::size_t count) {
    std::u32string u = toUtf32(s);
    // A start at or past the end gives an empty text; u32string_view::substr cuts a count that
    // runs past the end.
    if (start >= u.size()) return {};
    return toUtf8(std::u32string_view(u).substr(start, count));
}

std::string left(std::string_view s, std::size_t count) { return substr(s, 0, count); }

std::string right(std::string_view s, std::size_t count) {
    std::size_t n = length(s);
    // Example: right("2024", 2) is substr from 4 - 2 = 2, giving "24".
    return count >= n ? std::string(s) : substr(s, n - count);
}

std::string leftJustify(std::string_view s, std::size_t width) {
    std::size_t n = length(s);
    // Longer text is cut to `width` characters; example: "PEÑA" at width 15 has length 4 and gets
    // 11 blanks.
    if (n >= width) return n == width ? std::string(s) : left(s, width);
    std::string out(s);
    out.append(width - n, ' ');
    return out;
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        // Each separator ends a piece, so "a,,b" gives "a", "", "b" and a trailing separator gives
        // a trailing empty piece.
        std::size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            pieces.emplace_back(s.substr(start));
            return pieces;
        }
        pieces.emplace_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

bool equalIgnoringCase(std::string_view a, std::string_view b) { return toUpper(a) == toUpper(b); }

// Orders by the bytes of the upper-cased UTF-8, so a Latin-1 letter sorts after every ASCII
// letter.
bool lessIgnoringCase(std::string_view a, std::string_view b) { return toUpper(a) < toUpper(b); }

}  // namespace tav::text
