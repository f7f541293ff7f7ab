#include "records/trailer_record.h"

#include "records/fixed_width.h"

namespace tav::records {

TrailerRecord TrailerRecord::parse(std::string_view line) {
    if (line == formatEmpty()) return {};
    const std::optional<std::int64_t> count = line.size() == 23 ? digits(field(line, 3, 4)) : std::nullopt;
    const std::optional<std::int64_t> penalty = count ? digits(field(line, 7, 9)) : std::nullopt;
    const std::optional<std::int64_t> paid = penalty ? digits(field(line, 16, 8)) : std::nullopt;
    if (line.substr(0, 2) != kType || !paid)
        throw FieldError("the trailer \"" + printable(textField(line, 1, 30)) +
                         "\" is not \"99\" and 21 digits");
    return {*count, text::Money::fromCents(*penalty), text::Money::fromCents(*paid)};
}

std::string TrailerRecord::format() const {
    return std::string(kType) + zeroFilled(count, 4) + zeroFilled(totalPenalty.cents(), 9) +
           zeroFilled(totalPaid.cents(), 8);
}

std::optional<std::string> TrailerRecord::validate() const {
    if (count < 0 || count > 9999) return "record count";
    if (totalPenalty.cents() < 0 || totalPenalty.cents() > 999999999) return "penalty total";
    if (totalPaid.cents() < 0 || totalPaid.cents() > 99999999) return "amount paid total";
    return std::nullopt;
}

std::string TrailerRecord::formatEmpty() { return std::string(kType) + std::string(22, '0'); }

}  // namespace tav::records
