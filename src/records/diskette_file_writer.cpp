/*
 * Writes the diskette file a line at a time: the constructor writes the header, add() writes each
 * detail line and counts it in the trailer, and finish() writes the trailer. Each line is built in
 * line_ with CR LF and handed to the sink as a view of it, so a sink that keeps the bytes must
 * copy them before the next line overwrites them.
 */
#include "records/diskette_file_writer.h"

#include "text/strings.h"

namespace tav::records {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

DetailRecord carried(DetailRecord r) {
    r.surname = text::toUpper(r.surname);
    r.givenname = text::toUpper(r.givenname);
    r.midinit = text::toUpper(r.midinit);
    r.loantype = text::toUpper(r.loantype);
    return r;
}

DisketteFileWriter::DisketteFileWriter(Sink out, const HeaderRecord& header, bool refuseUnfit)
    : out_(std::move(out)), refuseUnfit_(refuseUnfit) {
    writeHeader(header);
}

DisketteFileWriter::DisketteFileWriter(Sink out, const HeaderRecord& header, UnfitHandler onUnfit)
    : out_(std::move(out)), refuseUnfit_(true), onUnfit_(std::move(onUnfit)) {
    writeHeader(header);
}

void DisketteFileWriter::writeHeader(const HeaderRecord& header) {
    if (refuseUnfit_) {
        if (std::optional<std::string> field = header.validate()) {
            const UnfitValue unfit(*field, std::nullopt);
            // Without a handler the header is refused before any byte reaches the sink.
            if (!onUnfit_) throw unfit;
            onUnfit_(unfit);
        }
    }
    line_ = header.format();
    line_ += kLineEnd;
    out_(line_);
}

void DisketteFileWriter::unfit(const std::vector<const Field*>& fields,
                               const std::optional<DetailRecord>& record) {
    if (!refuseUnfit_ || fields.empty()) return;
    if (!onUnfit_) throw UnfitValue(fields.front()->name, record);
    for (const Field* field : fields) onUnfit_(UnfitValue(field->name, record));
}

void DisketteFileWriter::add(DetailRecord r) {
    // Upper-cased first, so the record a refusal carries is the one that would be written.
    r = carried(std::move(r));
    unfit(r.unfitFields(), r);
    line_ = r.format();
    line_ += kLineEnd;
    out_(line_);
    // Counted only after the line went out: a refused record is neither written nor in the totals.
    ++trailer_.count;
    trailer_.totalPenalty += r.penaltyamount;
    trailer_.totalPaid += r.amountpaid;
}

const TrailerRecord& DisketteFileWriter::finish() {
    if (trailer_.count == 0) {
        line_ = TrailerRecord::formatEmpty();
    } else {
        unfit(trailer_.unfitFields(), std::nullopt);
        line_ = trailer_.format();
    }
    line_ += kLineEnd;
    out_(line_);
    return trailer_;
}

}  // namespace tav::records
