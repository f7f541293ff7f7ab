#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/trailer_record.h"

namespace tav::records {

// The record as the diskette file carries it: names, middle initial and loan type in upper case,
// as the writer writes every row, whatever case the table or the billing file holds.
DetailRecord carried(DetailRecord r);

// A value the diskette file cannot hold exactly in its positions: nothing of the file may stand.
class UnfitValue : public std::runtime_error {
  public:
    UnfitValue(const std::string& field, std::optional<DetailRecord> record)
        : std::runtime_error("the " + field + " does not fit"), field(field), record(std::move(record)) {}
    std::string field;                   // as DetailRecord::validate and the others name it
    std::optional<DetailRecord> record;  // the detail record that holds it, as carried
};

// Writes the diskette file: the header, one detail record per loan and the trailer with the
// count and the two totals (or the trailer of a file without detail records), CR LF after each.
// The bytes go to `out` as they are made, a line at a time.
class DisketteFileWriter {
  public:
    using Sink = std::function<void(std::string_view bytes)>;

    // Told of each value that does not fit, and the writing goes on.
    using UnfitHandler = std::function<void(const UnfitValue&)>;

    // Writes the header. With `refuseUnfit` a value that does not fit its positions throws
    // UnfitValue, here and in add() and finish(); without it (the benchmark only) it is written
    // as it comes out.
    DisketteFileWriter(Sink out, const HeaderRecord& header, bool refuseUnfit = true);
    // The same walk for the check before the receipt: every value that would be refused goes to
    // `onUnfit` (all of a record's, not just the first), so one pass lists them all.
    DisketteFileWriter(Sink out, const HeaderRecord& header, UnfitHandler onUnfit);

    // Writes the record as carried and counts it in the trailer.
    void add(DetailRecord r);
    // Writes the trailer; returns it.
    const TrailerRecord& finish();

  private:
    void writeHeader(const HeaderRecord& header);
    // Throws the first of `fields` or tells the handler of each; nothing when not refusing.
    void unfit(const std::vector<const Field*>& fields, const std::optional<DetailRecord>& record);

    Sink out_;
    bool refuseUnfit_;
    UnfitHandler onUnfit_;
    TrailerRecord trailer_;
    std::string line_;
};

}  // namespace tav::records
