#include "records/header_record.h"

#include "records/fixed_width.h"
#include "text/strings.h"

namespace tav::records {

HeaderRecord HeaderRecord::forMonth(std::string erNum, std::string erName, std::string_view applicMonth) {
    return {std::move(erNum), std::move(erName), text::right(applicMonth, 2), text::left(applicMonth, 2)};
}

HeaderRecord HeaderRecord::parse(std::string_view line) {
    return {textField(line, 3, 10), text::trimRight(textField(line, 13, 30)), textField(line, 43, 2),
            textField(line, 45, 2)};
}

std::string HeaderRecord::format() const {
    return std::string(kType) + fill(erNum, 10) + fill(erName, 30) + fill(year, 2) + fill(month, 2);
}

std::optional<std::string> HeaderRecord::validate() const {
    if (erNum.size() > 10 || erNum.find_first_not_of("0123456789 ") != std::string::npos)
        return "employer number";
    const std::int64_t mm = month.size() == 2 ? digits(month).value_or(0) : 0;
    if (year.size() != 2 || !digits(year) || mm < 1 || mm > 12) return "applicable month";
    return std::nullopt;
}

}  // namespace tav::records
