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

}  // namespace tav::records
