#pragma once

#include <string>
#include <string_view>

namespace tav::records {

// The last line of a diskette file: 1-2 "99", 3-6 number of detail records, 7-15 penalty total
// and 16-23 amount-paid total, both in hundredths.
struct TrailerRecord {
    static constexpr const char* kType = "99";

    long count = 0;
    double totalPenalty = 0.0;
    double totalPaid = 0.0;

    // Throws FieldError when a count or total does not read as a number.
    static TrailerRecord parse(std::string_view line);
    // Totals rounded to cents (halves to even); a value that outgrows its field is not cut.
    std::string format() const;
    // The trailer of a file without detail records: "99" and 22 zeros.
    static std::string formatEmpty();

    friend bool operator==(const TrailerRecord&, const TrailerRecord&) = default;
};

}  // namespace tav::records
