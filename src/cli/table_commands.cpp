/*
 * Carries out the batch commands that replace the loan table or show its totals. Import and
 * restore share replaceTable: log in, find the file, open the database, and hand everything to
 * importLoanFile with the kept-copy folder and the session's actor, differing only in the chooser
 * mode and help text. Any failure becomes Refused, so a refused run leaves nothing printed on
 * standard output.
 */
#include "cli/table_commands.h"

#include <cstdio>

#include "billing/chosen_file.h"
#include "billing/import.h"
#include "billing/import_messages.h"
#include "billing/kept_tables.h"
#include "cli/login.h"
#include "cli/output.h"
#include "platform/clock.h"
#include "store/database_messages.h"
#include "store/employer_file.h"
#include "store/schema.h"
#include "store/totals.h"
#include "text/mask.h"

namespace tav::cli {

namespace fs = std::filesystem;

const char* const kImportHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] import FILE\n"
    "\n"
    "Copy Billing Records: replaces the loan table with the detail lines of the agency's billing\n"
    "file FILE, once its header names the registered employer and every line reads exactly. The\n"
    "table as it stood is kept in BACKUP first. Needs the login and a registered employer.\n"
    "\n"
    "Exit status: 0 done, 1 refused (the message and the line on standard error; the table is\n"
    "as it was), 2 wrong usage.\n";

const char* const kRestoreHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] restore FILE\n"
    "\n"
    "Restore Backup: replaces the loan table with a diskette file this program generated, once\n"
    "its trailer agrees with its lines. FILE is a path, or the name of a file in the program\n"
    "folder's BACKUP. The table as it stood is kept in BACKUP first. Needs the login and a\n"
    "registered employer.\n"
    "\n"
    "Exit status: 0 done, 1 refused (the table is as it was), 2 wrong usage.\n";

const char* const kTotalsHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] totals [--json]\n"
    "\n"
    "The loan table's summary as File Update shows it: the number of loans, the penalty total,\n"
    "the amount-paid total and the amount due. Needs the login and a registered employer.\n"
    "\n"
    "  --json   print JSON for a script\n";

namespace {

Exit replaceTable(const Environment& env, const std::vector<std::string>& words, store::ChooserMode mode,
                  const char* help) {
    const Arguments args(words, {}, {});
    if (args.help()) {
        std::fputs(help, stdout);
        return Exit::Done;
    }
    // Exactly one positional word, the file, is required.
    args.expectPositional(1, "FILE");
    // The login comes before the file or database is touched.
    store::Session session = logIn(env);
    fs::path file = args.positional()[0];
    // The restore chooser opens on BACKUP: a bare name not found here is looked for there.
    const fs::path backup = billing::keptTablesFolder(env.folders.program) / file;
    // Example: "restore X.TXT" with no X.TXT in the current folder but one in BACKUP uses
    // BACKUP/X.TXT; a name that has a folder part, or that exists here, is used as given.
    if (mode == store::ChooserMode::RestoreBackup && file == file.filename() && !fs::exists(file) &&
        fs::exists(backup))
        file = backup;

    std::optional<std::string> registered;
    // Only an import checks the header against the registered employer; a restore passes no
    // number.
    if (mode == store::ChooserMode::CopyBilling)
        registered = store::EmployerFile(env.folders.program).registeredNumber();
    const std::string title = billing::chooserTitle(mode);
    billing::ImportResult result;
    try {
        store::Database db = store::openLoanDatabase(env.folders.program);
        // The same moment stamps the kept copy and the actor in the history.
        const billing::KeptTables keep{billing::keptTablesFolder(env.folders.program), env.clock->now()};
        result = billing::importLoanFile(db, file, mode, registered, keep, {},
                                         store::actorOf(session, keep.now));
        // The database is closed inside the try, so an error while closing is refused like any
        // other.
        db.close();
    } catch (const std::exception& e) {
        // Every exception is prefixed with the restore error message, whichever command ran.
        throw Refused(billing::messages::kRestoreError + std::string(e.what()));
    }
    if (result.kind != billing::ImportResult::Kind::Done) throw Refused(result.message);
    std::printf("%s\n%ld loan rows from %s.\n", billing::messages::done(title).c_str(), result.rows,
                file.c_str());
    return Exit::Done;
}

}  // namespace

Exit importCommand(const Environment& env, const std::vector<std::string>& words) {
    return replaceTable(env, words, store::ChooserMode::CopyBilling, kImportHelp);
}

Exit restoreCommand(const Environment& env, const std::vector<std::string>& words) {
    return replaceTable(env, words, store::ChooserMode::RestoreBackup, kRestoreHelp);
}

Exit totalsCommand(const Environment& env, const std::vector<std::string>& words) {
    const Arguments args(words, {"--json"}, {});
    if (args.help()) {
        std::fputs(kTotalsHelp, stdout);
        return Exit::Done;
    }
    args.expectPositional(0, "");
    // The session is not used afterwards; the login is only required.
    logIn(env);
    store::LoanTotals totals;
    try {
        store::Database db = store::openLoanDatabase(env.folders.program);
        totals = store::loanTotals(db);
    } catch (const std::exception& e) {
        throw Refused(std::string(store::messages::kNoDatabase) + e.what());
    }
    if (args.flag("--json")) {
        // JSON amounts come from moneyJson, without thousands separators, and the count is printed
        // as a long long.
        std::printf("{\"count\":%lld,\"penalty\":%s,\"amountPaid\":%s,\"grandTotal\":%s}\n",
                    static_cast<long long>(totals.count), moneyJson(totals.penalty).c_str(),
                    moneyJson(totals.amountPaid).c_str(), moneyJson(totals.grandTotal()).c_str());
        return Exit::Done;
    }
    // The summary's own captions and masks.
    std::printf("Total EEs : %s\nTotal Penalty : %s\nTotal Amt Pd. : %s\nTotal Amt Due: %s\n",
                text::formatNumber(static_cast<double>(totals.count), "##,##0").c_str(),
                text::formatMoney(totals.penalty, "##,###,##0.00").c_str(),
                text::formatMoney(totals.amountPaid, "##,###,##0.00").c_str(),
                text::formatMoney(totals.grandTotal(), "#,###,###,##0.00").c_str());
    return Exit::Done;
}

}  // namespace tav::cli
