#include "records/trailer_record.h"

#include <cmath>

#include "records/fixed_width.h"
#include "text/numeric.h"

namespace tav::records {

namespace {

double number(std::string_view line, std::size_t pos, std::size_t width, const char* what) {
    std::string digits = textField(line, pos, width);
    std::optional<double> value = text::toNumber(digits);
    if (!value) throw FieldError(std::string(what) + " \"" + printable(digits) + "\" is not a number");
    return *value;
}

}  // namespace

TrailerRecord TrailerRecord::parse(std::string_view line) {
    TrailerRecord t;
    t.count = static_cast<std::int64_t>(number(line, 3, 4, "the record count"));
    t.totalPenalty = text::Money::fromCents(static_cast<std::int64_t>(number(line, 7, 9, "the penalty total")));
    t.totalPaid = text::Money::fromCents(static_cast<std::int64_t>(number(line, 16, 8, "the amount-paid total")));
    return t;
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
