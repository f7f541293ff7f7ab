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
    if (refuseUnfit_) {
        if (std::optional<std::string> field = header.validate()) throw UnfitValue(*field, std::nullopt);
    }
    line_ = header.format();
    line_ += kLineEnd;
    out_(line_);
}

void DisketteFileWriter::add(DetailRecord r) {
    r = carried(std::move(r));
    if (refuseUnfit_) {
        if (std::optional<std::string> field = r.validate()) throw UnfitValue(*field, std::move(r));
    }
    line_ = r.format();
    line_ += kLineEnd;
    out_(line_);
    ++trailer_.count;
    trailer_.totalPenalty += r.penaltyamount;
    trailer_.totalPaid += r.amountpaid;
}

const TrailerRecord& DisketteFileWriter::finish() {
    if (trailer_.count == 0) {
        line_ = TrailerRecord::formatEmpty();
    } else {
        if (refuseUnfit_) {
            if (std::optional<std::string> field = trailer_.validate())
                throw UnfitValue(*field, std::nullopt);
        }
        line_ = trailer_.format();
    }
    line_ += kLineEnd;
    out_(line_);
    return trailer_;
}

}  // namespace tav::records
