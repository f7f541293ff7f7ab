#include "records/trailer_record.h"

#include <cmath>

#include "records/fixed_width.h"
#include "text/mask.h"

namespace tav::records {

namespace {

std::string hundredths(text::Money total, const char* mask) {
    return text::formatNumber(static_cast<double>(total.cents()), mask);
}

}  // namespace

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
    return std::string(kType) + text::formatNumber(static_cast<double>(count), "0000") +
           hundredths(totalPenalty, "000000000") + hundredths(totalPaid, "00000000");
}

std::optional<std::string> TrailerRecord::validate() const {
    if (count < 0 || count > 9999) return "record count";
    if (totalPenalty.cents() < 0 || totalPenalty.cents() > 999999999) return "penalty total";
    if (totalPaid.cents() < 0 || totalPaid.cents() > 99999999) return "amount paid total";
    return std::nullopt;
}

std::string TrailerRecord::formatEmpty() { return std::string(kType) + std::string(22, '0'); }

}  // namespace tav::records
