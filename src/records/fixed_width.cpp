#include "records/fixed_width.h"

#include <cmath>

#include "text/cp1252.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::records {

std::string_view field(std::string_view line, std::size_t pos, std::size_t width) {
    if (pos == 0 || pos > line.size()) return {};
    return line.substr(pos - 1, width);
}

std::string textField(std::string_view line, std::size_t pos, std::size_t width) {
    return text::cp1252ToUtf8(field(line, pos, width));
}

std::string fill(std::string_view utf8, std::size_t width) {
    // Plain ASCII is its own Windows-1252 form, one byte a character: the common case, and a
    // file of a million lines is mostly made of it.
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) return text::utf8ToCp1252(text::leftJustify(utf8, width));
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

int recordType(std::string_view line) {
    std::string type = textField(line, 1, 2);
    std::optional<double> value = text::toNumber(type);
    if (!value) throw FieldError("the record type \"" + printable(type) + "\" is not a number");
    return static_cast<int>(std::trunc(*value));
}

}  // namespace tav::records
