/*
 * Reads, writes and checks the header line through the header layout. parse cuts each field,
 * format fills them after "00", and validate reports the first value that format could not write
 * exactly.
 */
#include "records/header_record.h"

#include "records/fixed_width.h"
#include "records/layout.h"
#include "text/strings.h"

namespace tav::records {

using namespace header;

HeaderRecord HeaderRecord::forMonth(std::string erNum, std::string erName, std::string_view applicMonth) {
    // For "MMYYYY" the month is the first two characters and the year the last two.
    return {std::move(erNum), std::move(erName), text::right(applicMonth, 2), text::left(applicMonth, 2)};
}

HeaderRecord HeaderRecord::parse(std::string_view line) {
    return {textField(line, kErNum.pos, kErNum.width),
            text::trimRight(textField(line, kErName.pos, kErName.width)),
            textField(line, kYear.pos, kYear.width), textField(line, kMonth.pos, kMonth.width)};
}

std::string HeaderRecord::format() const {
    return std::string(kType) + fill(erNum, kErNum.width) + fill(erName, kErName.width) +
           fill(year, kYear.width) + fill(month, kMonth.width);
}

std::optional<std::string> HeaderRecord::validate() const {
    if (erNum.size() > kErNum.width || erNum.find_first_not_of("0123456789 ") != std::string::npos)
        return kErNum.name;
    // A month that is not two characters reads as 0, so the range check refuses it as it does "13"
    // or "00".
    const std::int64_t mm = month.size() == kMonth.width ? digits(month).value_or(0) : 0;
    if (year.size() != kYear.width || !digits(year) || mm < 1 || mm > 12) return "applicable month";
    return std::nullopt;
}

}  // namespace tav::records
