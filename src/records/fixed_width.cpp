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
    return text::utf8ToCp1252(text::leftJustify(utf8, width));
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
