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

int recordType(std::string_view line) {
    std::string_view type = field(line, 1, 2);
    std::optional<double> value = text::toNumber(text::cp1252ToUtf8(type));
    if (!value) throw FieldError("the record type \"" + text::cp1252ToUtf8(type) + "\" is not a number");
    return static_cast<int>(std::trunc(*value));
}

}  // namespace tav::records
