/*
 * Cuts fields from a line by byte positions counted from 1, and fills fields for writing. Text
 * fields are read through checkedField, which refuses control bytes before the Windows-1252 bytes
 * become UTF-8. fill and zeroFilled make the fixed-width bytes, and digits and recordType read
 * numbers.
 */
#include "records/fixed_width.h"

#include "text/cp1252.h"
#include "text/strings.h"

namespace tav::records {

namespace {

bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The refusal names the whole field's positions, not the byte at fault.
std::string_view checkedField(std::string_view line, std::size_t pos, std::size_t width) {
    const std::string_view f = field(line, pos, width);
    for (char c : f)
        if (isControl(c)) throw ControlCharacter(pos, width);
    return f;
}

}  // namespace

ControlCharacter::ControlCharacter(std::size_t p, std::size_t w)
    : FieldError("a tab or another control character at positions " + std::to_string(p) + "-" +
                 std::to_string(p + w - 1)),
      pos(p),
      width(w) {}

std::string_view field(std::string_view line, std::size_t pos, std::size_t width) {
    // substr clips the width at the line's end: on a 10-byte line, pos 8 with width 5 gives bytes
    // 8 to 10, and pos 11 gives nothing.
    if (pos == 0 || pos > line.size()) return {};
    return line.substr(pos - 1, width);
}

std::string textField(std::string_view line, std::size_t pos, std::size_t width) {
    return text::cp1252ToUtf8(field(line, pos, width));
}

void trimmedTextField(std::string_view line, std::size_t pos, std::size_t width, std::string& out) {
    // The check runs before trimming, so a tab among the blanks is refused too.
    std::string_view f = checkedField(line, pos, width);
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    text::cp1252ToUtf8(f, out);
}

void plainTextField(std::string_view line, std::size_t pos, std::size_t width, std::string& out) {
    text::cp1252ToUtf8(checkedField(line, pos, width), out);
}

std::string fill(std::string_view utf8, std::size_t width) {
    // Plain ASCII is its own Windows-1252 form, one byte a character: the common case, and a
    // file of a million lines is mostly made of it.
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) return text::utf8ToCp1252(text::leftJustify(utf8, width));
    // Cut at width bytes, then blank-filled: "AB" in 4 gives "AB  ".
    std::string out(utf8.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string zeroFilled(std::int64_t value, std::size_t width) {
    // Digits from the unsigned magnitude, so the lowest int64 has no overflow.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string out;
    out.reserve(width + 1);
    if (value < 0) out += '-';
    // The width counts digits only: -42 in 5 gives "-00042", and 123456 in 3 keeps all six digits.
    if (n < width) out.append(width - n, '0');
    while (n > 0) out += digits[--n];
    return out;
}

std::string printable(std::string_view utf8) {
    std::string out(utf8);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::optional<std::int64_t> digits(std::string_view field) {
    // Eighteen digits at most keep the value below 10^18, so the running sum cannot overflow.
    if (field.empty() || field.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int recordType(std::string_view line) {
    // A line shorter than two bytes has no type. The message shows what its first bytes hold, with
    // control characters as '?'.
    const std::optional<std::int64_t> type = line.size() >= 2 ? digits(line.substr(0, 2)) : std::nullopt;
    if (!type) {
        throw RecordTypeError("the record type \"" + printable(textField(line, 1, 2)) +
                              "\" is not two digits");
    }
    return static_cast<int>(*type);
}

}  // namespace tav::records
