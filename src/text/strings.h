#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers for UTF-8 strings. Widths and positions count characters (code points), so a
// field of 15 holds "PEÑA" padded with 11 blanks, as it would in the single-byte files.
namespace tav::text {

std::string trim(std::string_view s);
std::string trimRight(std::string_view s);

// Upper-cases ASCII and the Latin-1 letters (ñ -> Ñ), the letters the fixed-width files can carry.
std::string toUpper(std::string_view s);
// The same letters the other way (Ñ -> ñ).
std::string toLower(std::string_view s);

// Left-justifies in exactly `width` characters: pads with blanks, cuts what is longer.
std::string leftJustify(std::string_view s, std::size_t width);

std::size_t length(std::string_view s);

// Comparisons as the file system of the original platform makes them: without regard to case.
bool equalIgnoringCase(std::string_view a, std::string_view b);
bool lessIgnoringCase(std::string_view a, std::string_view b);

// Characters [start, start + count) counted from 0; out-of-range parts come back empty.
std::string substr(std::string_view s, std::size_t start, std::size_t count = std::string::npos);

// The first / last `count` characters.
std::string left(std::string_view s, std::size_t count);
std::string right(std::string_view s, std::size_t count);

// Splits at every occurrence of `sep`; an empty text gives one empty piece.
std::vector<std::string> split(std::string_view s, char sep);

std::u32string toUtf32(std::string_view s);
std::string toUtf8(std::u32string_view s);

}  // namespace tav::text
