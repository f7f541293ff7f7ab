/*
 * Turns a file picked in the chooser into a loan-table import and tells the clerk the outcome.
 * chooserTitle gives each mode a caption, which serves as the message box title and begins the
 * done message. isRegisteredEmployer reads the employer file in the program folder.
 * importChosenFile sets the session's folder path, opens the loan database and hands the file to
 * importLoanFile with a confirmation that asks the clerk; it then shows a message and icon chosen
 * by the result's kind.
 */
#include "billing/chosen_file.h"

#include "billing/import.h"
#include "billing/import_messages.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "shell/captions.h"
#include "store/employer_file.h"
#include "store/schema.h"

namespace tav::billing {

using forms::Buttons;
using forms::Icon;
using Kind = ImportResult::Kind;

std::string chooserTitle(store::ChooserMode mode) {
    switch (mode) {
        case store::ChooserMode::CopyBilling:
            return shell::captions::kCopyBilling;
        case store::ChooserMode::RestoreBackup:
            return shell::captions::kRestoreBackup;
        case store::ChooserMode::None:
            break;
    }
    // Mode None, and any value the switch does not name, falls back on the system title.
    return shell::captions::kSystemTitle;
}

bool isRegisteredEmployer(const store::Session& session, const std::string& number) {
    return store::EmployerFile(session.folders.program).isRegistered(number);
}

void importChosenFile(shell::Context& context, store::ChooserMode mode, const std::string& fileName) {
    forms::Ui& ui = context.ui;
    store::Session& s = context.session;
    // Returns before setFolderPath, so a chooser opened without a mode leaves the session
    // untouched.
    if (mode == store::ChooserMode::None) return;
    const std::string title = chooserTitle(mode);
    try {
        store::setFolderPath(s);
        if (fileName.empty()) {
            ui.msgBox(messages::kNoFile);
            return;
        }
        std::optional<std::string> registered;
        // Restore Backup leaves `registered` as nullopt; only the Copy Billing read rules are
        // given it.
        if (mode == store::ChooserMode::CopyBilling)
            registered = store::EmployerFile(s.folders.program).registeredNumber();
        store::Database db = store::openLoanDatabase(s.folders.program);
        const KeptTables keep{keptTablesFolder(s.folders.program), context.clock.now()};
        // Replacing every row at one Enter could lose a month's work: a table that holds rows is
        // replaced only on a Yes, and Enter, N and Esc keep it.
        const ConfirmReplace confirm = [&](std::int64_t rowsNow, long rowsInFile) {
            return ui.msgBox(messages::replaceQuestion(rowsNow, rowsInFile, fileName, keep.folder),
                             Buttons::YesNoDefaultNo, Icon::Question, title) == forms::Answer::Yes;
        };
        const ImportResult result =
            importLoanFile(db, s.folderPath + fileName, mode, registered, keep, confirm,
                           store::actorOf(s, context.clock.now()));
        // Closed before the outcome is shown, so no message box waits with the database open.
        db.close();
        switch (result.kind) {
            case Kind::Done:
                // Only a finished import clears the session's mode; a declined or refused file
                // leaves it set for another try.
                s.chooserMode = store::ChooserMode::None;
                ui.msgBox(messages::done(title) + "\r" + std::to_string(result.rows) + " rows read.");
                break;
            case Kind::Declined:
                break;
            case Kind::EmployerMismatch:
                ui.msgBox(result.message, Buttons::OK, Icon::Exclamation, title);
                break;
            case Kind::InvalidAmounts:
            case Kind::Refused:
                ui.msgBox(result.message, Buttons::OK, Icon::Critical);
                break;
            case Kind::EmptyFile:
            case Kind::NotAFile:
            case Kind::Failed:
                ui.msgBox(result.message);
                break;
        }
    } catch (const std::exception& e) {
        // Failures before the import reaches the database land here with the restore error prefix:
        // the folder path, the employer file or opening the database.
        ui.msgBox(messages::kRestoreError + std::string(e.what()));
    }
}

}  // namespace tav::billing
