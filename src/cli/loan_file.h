#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/trailer_record.h"
#include "text/money.h"

namespace tav::cli {

// A billing file or a diskette file as the import reads it, held whole for a person to look at.
struct LoanFile {
    struct Row {
        long line = 0;
        records::DetailRecord record;  // the amount paid signed as position 72 marks it
    };
    std::filesystem::path path;
    std::optional<records::HeaderRecord> header;
    std::vector<Row> rows;
    text::Money penalty;     // over the rows
    text::Money amountPaid;  // over the rows, signed
    std::optional<records::TrailerRecord> trailer;
    long trailerLine = 0;

    text::Money total() const { return penalty + amountPaid; }
    // The trailer's count and totals are those of the rows.
    bool trailerAgrees() const;
};

// A line the import would refuse: its message, "\rLine N." after it.
class FileRefused : public std::runtime_error {
  public:
    FileRefused(const std::string& message, long line) : std::runtime_error(message), line(line) {}
    long line;
};

// Reads every line with the record parsers the import uses and refuses what it refuses: a blank
// line, a record type that is not two digits, a detail line that cannot be read exactly, a
// detail or a second trailer after the trailer, a trailer that cannot be read, data after a
// Ctrl-Z, a later header of another employer. A trailer that reads but disagrees is kept for the
// caller to report. Throws FileRefused, or std::runtime_error when the file cannot be read.
LoanFile readLoanFile(const std::filesystem::path& file);

}  // namespace tav::cli
