#include "records/trailer_record.h"

#include <cmath>

#include "records/fixed_width.h"
#include "text/mask.h"
#include "text/numeric.h"

namespace tav::records {

namespace {

double number(std::string_view line, std::size_t pos, std::size_t width, const char* what) {
    std::string digits = textField(line, pos, width);
    std::optional<double> value = text::toNumber(digits);
    if (!value) throw FieldError(std::string(what) + " \"" + printable(digits) + "\" is not a number");
    return *value;
}

std::string cents(double total, const char* mask) {
    return text::formatNumber(std::round(text::roundHalfEven(total, 2) * 100.0), mask);
}

}  // namespace

TrailerRecord TrailerRecord::parse(std::string_view line) {
    TrailerRecord t;
    t.count = static_cast<long>(number(line, 3, 4, "the record count"));
    t.totalPenalty = number(line, 7, 9, "the penalty total") / 100.0;
    t.totalPaid = number(line, 16, 8, "the amount-paid total") / 100.0;
    return t;
}

std::string TrailerRecord::format() const {
    return std::string(kType) + text::formatNumber(static_cast<double>(count), "0000") +
           cents(totalPenalty, "000000000") + cents(totalPaid, "00000000");
}

std::string TrailerRecord::formatEmpty() { return std::string(kType) + std::string(22, '0'); }

}  // namespace tav::records
