/*
 * Converts a trailer record between its fixed-width text and TrailerRecord, and checks that each
 * value fits its field before format() writes it.
 */
#include "records/trailer_record.h"

#include "records/fixed_width.h"
#include "records/layout.h"

namespace tav::records {

using namespace trailer;

TrailerRecord TrailerRecord::parse(std::string_view line) {
    // Checked before the length test: formatEmpty() is 2 + (23 − 2 + 1) = 24 characters, one more
    // than a trailer's 23, so it would otherwise be refused.
    if (line == formatEmpty()) return {};
    // Each field is read only if the one before it read, so a wrong length or non-digit leaves
    // every later field nullopt and one test of paid covers all three.
    const std::optional<std::int64_t> count =
        line.size() == kLength ? digits(field(line, kCount.pos, kCount.width)) : std::nullopt;
    const std::optional<std::int64_t> penalty =
        count ? digits(field(line, kPenaltyTotal.pos, kPenaltyTotal.width)) : std::nullopt;
    const std::optional<std::int64_t> paid =
        penalty ? digits(field(line, kPaidTotal.pos, kPaidTotal.width)) : std::nullopt;
    if (line.substr(0, 2) != kType || !paid)
        throw FieldError("the trailer \"" + printable(textField(line, 1, 30)) +
                         "\" is not \"99\" and 21 digits");
    return {*count, text::Money::fromCents(*penalty), text::Money::fromCents(*paid)};
}

std::string TrailerRecord::format() const {
    return std::string(kType) + zeroFilled(count, kCount.width) +
           zeroFilled(totalPenalty.cents(), kPenaltyTotal.width) +
           zeroFilled(totalPaid.cents(), kPaidTotal.width);
}

std::vector<const Field*> TrailerRecord::unfitFields() const {
    std::vector<const Field*> unfit;
    // Each field is bounded by largest(); a negative value is unfit too, because format() writes
    // no sign.
    if (count < 0 || count > kCount.largest()) unfit.push_back(&kCount);
    if (totalPenalty.cents() < 0 || totalPenalty.cents() > kPenaltyTotal.largest())
        unfit.push_back(&kPenaltyTotal);
    if (totalPaid.cents() < 0 || totalPaid.cents() > kPaidTotal.largest()) unfit.push_back(&kPaidTotal);
    return unfit;
}

std::optional<std::string> TrailerRecord::validate() const {
    const std::vector<const Field*> unfit = unfitFields();
    if (unfit.empty()) return std::nullopt;
    // Only the first unfit field in record order is named.
    return unfit.front()->name;
}

// One zero more than a trailer's fields hold, as the empty table has always been written.
std::string TrailerRecord::formatEmpty() {
    return std::string(kType) + std::string(kLength - trailer::kType.width + 1, '0');
}

}  // namespace tav::records
