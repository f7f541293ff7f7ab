#pragma once

#include <string>
#include <string_view>

// Windows-1252 <-> UTF-8 at the boundary of the fixed-width files. The five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 control of the same number and back, so
// a file byte survives a round trip instead of turning into U+FFFD.
namespace tav::text {

std::string cp1252ToUtf8(std::string_view bytes);
// The same into `out`, replacing what it held and reusing its storage.
void cp1252ToUtf8(std::string_view bytes, std::string& out);

// A character with no single-byte form becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);

// What the bytes above 0x7F of a piece of a file say about its encoding: there are none (plain
// ASCII reads the same either way), they all form well-formed UTF-8 sequences (text saved as
// UTF-8: its letters of two or more bytes would shift every position after them), or some do
// not (a Windows-1252 text with accented letters is never well-formed UTF-8).
enum class HighBytes { None, Utf8, NotUtf8 };
HighBytes classifyHighBytes(std::string_view bytes);

}  // namespace tav::text
