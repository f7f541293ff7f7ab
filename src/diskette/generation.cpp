#include "diskette/generation.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "billing/source_file_chooser.h"
#include "diskette/copy_to_diskette.h"
#include "diskette/disk_writer.h"
#include "diskette/generation_messages.h"
#include "diskette/receipt_screen.h"
#include "forms/ui.h"
#include "shell/screens.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/totals.h"
#include "text/strings.h"

namespace tav::diskette {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

namespace {

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The file's name, then each folder that holds it, one to a line.
std::string wherePlaced(const std::string& fileName, const DisketteResult& result, const store::Session& s) {
    std::string text = "File: " + fileName + "\rProgram folder: " + s.folders.program.string();
    for (const fs::path& folder : result.copiedTo) {
        std::string shown = folder.string();
        while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        text += (sameFolder(folder, s.folders.program / "BACKUP") ? "\rBACKUP: " : "\rWork folder: ") + shown;
    }
    return text;
}

// The work folder gets its own copy unless it is the program folder, or the diskette folder,
// which the copy onto the diskette serves.
std::optional<fs::path> workCopyFolder(const store::Session& s) {
    const fs::path work = s.folderPath;
    if (sameFolder(work, s.folders.program) || sameFolder(work, s.folders.diskette)) return std::nullopt;
    return work;
}

// The input screen reconciles and closes; reached straight from the menu, it is loaded for that
// without being shown.
void closeInputScreen(shell::Context& context) {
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
        if (!s.balInd) return;

        store::setFolderPath(s);
        s.diskFileName = completeDiskFileName(s.diskFileName, s.applicMonth, s.employerNameText);
        const std::string fileName = disketteFileName(s.diskFileName);
        const DisketteJob job{s.employerNumber,  s.employerNameText, s.applicMonth, fileName,
                              s.folders.program, workCopyFolder(s),  true};
        store::Database db = store::openLoanDatabase(s.folders.program);
        const DisketteResult result = writeDisketteFile(db, job);
        db.close();

        switch (result.kind) {
            case DisketteResult::Kind::Refused:
                ui.msgBox(result.message, Buttons::OK, Icon::Critical);
                return;
            case DisketteResult::Kind::Failed:
                ui.msgBox(messages::errorIn(result.message));
                return;
            case DisketteResult::Kind::Written:
                break;
        }
        for (const std::string& failure : result.copyFailures) ui.msgBox(messages::errorIn(failure));
        // The copy onto the diskette is made before anything is called generated, so a copy that
        // failed is said in the one message, and the chooser that follows makes it by hand.
        const std::string disketteName = text::left(fileName, text::length(fileName) - 4) + ".TXT";
        const DisketteCopy floppy = copyOntoDiskette(s.folders, disketteName);
        if (floppy.failure == DisketteCopy::Failure::None) {
            if (result.rows > 0)
                ui.msgBox(std::string(messages::kGenerated) + "\r" + wherePlaced(fileName, result, s) +
                          "\rDiskette: " + floppy.destination.parent_path().string());
            return;
        }
        ui.msgBox("The TAV Diskette file was written, but not copied to the diskette.\r" +
                      wherePlaced(fileName, result, s) + "\rNot copied to the diskette (" +
                      s.folders.diskette.string() + "): " + floppy.reason +
                      "\rChoose a folder to copy it to, or Cancel.",
                  Buttons::OK, Icon::Exclamation);
        billing::chooseCopyFolder(context, disketteName);
    } catch (const std::exception& e) {
        ui.msgBox(messages::errorIn(e.what()));
    }
}

}  // namespace tav::diskette
