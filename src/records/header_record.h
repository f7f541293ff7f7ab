#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav::records {

// The first line of a billing or diskette file:
//   1-2 "00", 3-12 employer number, 13-42 employer name, 43-44 year (yy), 45-46 month (mm).
struct HeaderRecord {
    static constexpr const char* kType = "00";
    static constexpr int kTypeNumber = 0;

    std::string erNum;   // as it stands in the file, blanks kept: the employer check compares it whole
    std::string erName;  // trailing blanks dropped
    std::string year;    // two digits
    std::string month;   // two digits

    // Year and month from an applicable month "MMYYYY".
    static HeaderRecord forMonth(std::string erNum, std::string erName, std::string_view applicMonth);

    // Never fails: a short line gives short or empty fields. The import reads only the
    // employer number; what an agency's header holds beyond it is not checked.
    static HeaderRecord parse(std::string_view line);
    // Windows-1252 bytes, 46 of them, without a line end.
    std::string format() const;
    // The first value format() cannot write exactly: "employer number" (more than 10
    // characters, or one that is neither a digit nor a blank), "applicable month" (year or
    // month not two digits, or a month outside 01-12); nullopt when all fit. The name is cut
    // to 30 characters by design.
    std::optional<std::string> validate() const;

    friend bool operator==(const HeaderRecord&, const HeaderRecord&) = default;
};

}  // namespace tav::records
