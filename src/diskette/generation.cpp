/*
 * Drives generation from the menu. It refreshes the Session's control totals, reconciles and
 * closes the receipt screen, and goes on only when balInd stands. It then builds a GenerationJob
 * from the Session and runs generateDiskette on its own connection. Every outcome is shown: a
 * refusal or failure, each copy failure, then either the generated message or the diskette-copy
 * failure followed by the folder chooser. Any exception ends in one error message.
 */
#include "diskette/generation.h"

#include <exception>
#include <filesystem>

#include "billing/source_file_chooser.h"
#include "diskette/copy_to_diskette.h"
#include "diskette/disk_writer.h"
#include "diskette/generate.h"
#include "diskette/generation_messages.h"
#include "diskette/receipt_screen.h"
#include "forms/ui.h"
#include "shell/screens.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/totals.h"

namespace tav::diskette {

using forms::Buttons;
using forms::Icon;

namespace {

// The input screen reconciles and closes; reached straight from the menu, it is loaded for that
// without being shown.
void closeInputScreen(shell::Context& context) {
    // find gives the screen only when it is loaded; otherwise get creates it and it is loaded
    // without being shown, so checkReceipt can still run on it.
    auto* input = context.screens.find<ReceiptScreen>();
    if (input == nullptr) {
        input = &context.screens.get<ReceiptScreen>();
        input->load();
    }
    input->checkReceipt();
    input->hide();
    input->unload();
}

}  // namespace

void showTotals(shell::Context& context) {
    store::Session& s = context.session;
    // The three totals are cleared first, so a table that fails to open or read leaves no earlier
    // figures in the Session.
    s.totPenalty = {};
    s.totAmtPaid = {};
    s.grandTotal = {};
    store::Database db = store::openLoanDatabase(s.folders.program);
    const store::LoanTotals totals = store::loanTotals(db);
    store::keepTotals(s, totals);
    if (totals.count < 1) context.ui.msgBox(messages::kNoRecords);
}

void generateDisketteFile(shell::Context& context) {
    forms::Ui& ui = context.ui;
    store::Session& s = context.session;
    try {
        showTotals(context);
        closeInputScreen(context);
        // balInd comes from the receipt's agreement; without it nothing is written and nothing is
        // shown here.
        if (!s.balInd) return;

        store::setFolderPath(s);
        const GenerationJob job{s.employerNumber,
                                s.employerNameText,
                                s.applicMonth,
                                s.diskFileName,
                                s.folders,
                                s.folderPath,
                                store::actorOf(s, context.clock.now())};
        store::Database db = store::openLoanDatabase(s.folders.program);
        const Generation g = generateDiskette(db, job);
        db.close();
        // Kept even when the file was not written, so the completed name carries into the next
        // attempt.
        s.diskFileName = g.diskFileName;
        if (!g.isWritten()) {
            // A refused value gets the critical icon; a database or folder failure gets a plain
            // box.
            if (g.written.kind == DisketteResult::Kind::Refused)
                ui.msgBox(g.refusal(), Buttons::OK, Icon::Critical);
            else
                ui.msgBox(g.refusal());
            return;
        }
        for (const std::string& failure : g.copyFailures()) ui.msgBox(failure);
        // The copy onto the diskette is made before anything is called generated, so a copy that
        // failed is said in the one message, and the chooser that follows makes it by hand.
        const std::string placed = messages::wherePlaced(g.fileName, s.folders.program, g.written.copiedTo);
        if (g.floppy.failure == DisketteCopy::Failure::None) {
            // With no rows written no success message follows; showTotals has already reported the
            // empty table.
            if (g.written.rows > 0)
                ui.msgBox(messages::generatedWith(placed, g.floppy.destination.parent_path()));
            return;
        }
        ui.msgBox(messages::notCopiedToDiskette(placed, s.folders.diskette, g.floppy.reason), Buttons::OK,
                  Icon::Exclamation);
        // The clerk picks a folder for the diskette-named file by hand.
        billing::chooseCopyFolder(context, g.disketteName);
    } catch (const std::exception& e) {
        ui.msgBox(messages::errorIn(e.what()));
    }
}

}  // namespace tav::diskette
