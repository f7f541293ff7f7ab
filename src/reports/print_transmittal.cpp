#include <filesystem>
#include <optional>
#include <stdexcept>

#include "diskette/generation.h"
#include "diskette/receipt_screen.h"
#include "diskette/written_file.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "reports/report_messages.h"
#include "reports/save_name.h"
#include "reports/transmittal.h"
#include "shell/context.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/money.h"

namespace tav::reports {

namespace {

std::string figures(std::int64_t count, text::Money amount) {
    return std::to_string(count) + (count == 1 ? " record and " : " records and ") +
           text::formatMoney(amount, "#,##0.00");
}

// What the reprint question says first when the diskette file of the recorded name now holds other
// figures than the Transmittal printed: the cover sheet would no longer describe the file.
std::string differsFromFile(const std::filesystem::path& programFolder, const TransmittalRow& row) {
    const std::optional<records::TrailerRecord> file = diskette::disketteTrailer(programFolder, row.filname);
    if (!file) return {};
    const text::Money fileTotal = file->totalPenalty + file->totalPaid;
    if (file->count == row.totrec && fileTotal == row.totamtpd) return {};
    return "The diskette file " + row.filname + " holds " + figures(file->count, fileTotal) + ", not the " +
           figures(row.totrec, row.totamtpd) + " of this Transmittal.\r";
}

}  // namespace

void printTransmittal(shell::Context& context) {
    store::Session& s = context.session;
    diskette::showTotals(context);
    s.totEECountText = std::to_string(s.totEECount);
    if (!diskette::receiptStands(context)) {
        diskette::openGenerationInput(context, diskette::ReceiptScreen::Mode::TransmittalList,
                                      "KOR-TAV 2004");
        if (s.canPressed) return;
    }

    s.employerAddressText = titleCaseAddress(s.employerAddressText);
    s.employerAddress2Text = titleCaseAddress(s.employerAddress2Text);
    s.diskFileName = transmittalFileName(s.diskFileName, s.applicMonth);

    store::Database db = store::openLoanDatabase(s.folders.program);

    platform::DateTime now = context.clock.now();
    TransmittalRow entries = transmittalEntries(s, s.totEECount, {now.year, now.month, now.day});
    std::optional<TransmittalRow> row = findTransmittal(db, entries);
    if (row) {
        const std::string differs = differsFromFile(s.folders.program, *row);
        if (context.ui.msgBox(differs + messages::kReprint, forms::Buttons::YesNo,
                              differs.empty() ? forms::Icon::None : forms::Icon::Exclamation,
                              messages::kReprintTitle) != forms::Answer::Yes)
            return;
    } else {
        // The entries as recorded stay the run's entries.
        s.prevSBRDate = entries.datepd;
        s.prevSBREECnt = std::to_string(entries.totrec);
        s.prevSBRAmt = text::formatMoney(entries.totamtpd, "######0.00");
        insertTransmittal(db, entries);
        row = findTransmittal(db, entries);
    }
    if (!row) throw std::runtime_error(messages::kNotReadBack);
    if (row->prinstat != 0) {
        // A reprint shows what was recorded, whatever the entries are now.
        s.prevSBREECnt = std::to_string(row->totrec);
        s.prevSBRAmt = text::formatMoney(row->totamtpd, "######0.00");
        s.prevSBRDate = row->datepd;
    } else {
        completeTransmittal(db, entries);
        row = findTransmittal(db, entries);
    }
    db.close();
    forms::ReportDocument doc = transmittalReport(transmittalTitle(s), *row);
    suggestSaving(doc, s);
    context.ui.showReport(doc);
}

}  // namespace tav::reports
