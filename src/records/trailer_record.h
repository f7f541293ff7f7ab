#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"
#include "text/money.h"

namespace tav::records {

// The last line of a diskette file: 1-2 "99", 3-6 number of detail records, 7-15 penalty total
// and 16-23 amount-paid total, both in hundredths.
struct TrailerRecord {
    static constexpr const char* kType = "99";
    static constexpr int kTypeNumber = 99;

    std::int64_t count = 0;
    text::Money totalPenalty;
    text::Money totalPaid;

    // Reads "99" and 21 digits, or the 24 characters of formatEmpty(), and nothing else (no
    // sign, blank or exponent, no longer or shorter line). Throws FieldError otherwise.
    static TrailerRecord parse(std::string_view line);
    // A value that outgrows its field is not cut, and a negative total keeps its sign: parse()
    // refuses both, so validate() first.
    std::string format() const;
    // The first value format() cannot write exactly ("record count", "penalty total", "amount
    // paid total"); nullopt when all fit: a count of 0 to 9,999, a penalty total of 0.00 to
    // 9,999,999.99, an amount-paid total of 0.00 to 999,999.99 (there is no sign for either).
    std::optional<std::string> validate() const;
    // Every value validate() would name, in record order (trailer::kCount, ...).
    std::vector<const Field*> unfitFields() const;
    // The trailer of a file without detail records: "99" and 22 zeros.
    static std::string formatEmpty();

    friend bool operator==(const TrailerRecord&, const TrailerRecord&) = default;
};

}  // namespace tav::records
