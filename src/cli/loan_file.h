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

// Reads the file with the import's reader first, as Copy Billing reads it for the employer of its
// first line, and refuses what it refuses with its message and line; then keeps the header, the
// rows and the trailer, refusing a detail or a second trailer after the trailer and a trailer
// that cannot be read. A trailer that reads but disagrees is kept for the caller to report.
// Throws FileRefused, or std::runtime_error when the file cannot be read.
LoanFile readLoanFile(const std::filesystem::path& file);

}  // namespace tav::cli
