#include <functional>

#include "diskette/generation.h"
#include "diskette/receipt_screen.h"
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
#include "shell/captions.h"

namespace tav::reports {

void printTransmittal(shell::Context& context) {
    store::Session& s = context.session;
    diskette::showTotals(context);
    s.totEECountText = std::to_string(s.totEECount);
    if (!diskette::receiptStands(context)) {
        diskette::openGenerationInput(context, diskette::ReceiptScreen::Mode::TransmittalList,
                                      shell::captions::kSystemTitle);
        if (s.canPressed) return;
    }

    const platform::DateTime now = context.clock.now();
    const TransmittalRow entries = prepareTransmittal(s, {now.year, now.month, now.day});
    TransmittalList list;
    {
        store::Database db = store::openLoanDatabase(s.folders.program);
        list = transmittalList(db, s.folders.program, entries);
    }
    if (list.recorded &&
        context.ui.msgBox(list.differs + messages::kReprint, forms::Buttons::YesNo,
                          list.differs.empty() ? forms::Icon::None : forms::Icon::Exclamation,
                          messages::kReprintTitle) != forms::Answer::Yes)
        return;
    // The run's entries become what the cover sheet shows: for a reprint, what was recorded.
    s.prevSBREECnt = std::to_string(list.row.totrec);
    s.prevSBRAmt = text::formatMoney(list.row.totamtpd, "######0.00");
    s.prevSBRDate = list.row.datepd;

    forms::ReportDocument doc = transmittalReport(transmittalTitle(s), list.row);
    suggestSaving(doc, s);
    // Recorded when it goes out, in one transaction with the printing or the PDF: a preview that
    // is only looked at and closed records nothing.
    doc.recordOutput = [program = s.folders.program, entries](const std::function<bool()>& output) {
        store::Database db = store::openLoanDatabase(program);
        return recordTransmittal(db, entries, output);
    };
    context.ui.showReport(doc);
}

}  // namespace tav::reports
