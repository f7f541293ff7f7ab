/*
 * Runs the generate, listing and transmittal commands, each in the same order: parse the options
 * and the receipt, log in, put the month into the session, then do the work and print what was
 * written. generate and transmittal both check the receipt against the open loan database before
 * anything is written. generate then writes the diskette file and reports each copy, listing
 * exports the employee listing, and transmittal records the submission with the PDF export run
 * inside the recording call. Failures reach the caller as Refused, and error messages go to stderr
 * with their \r separators turned into lines.
 */
#include "cli/month_commands.h"

#include <cstdio>

#include "cli/login.h"
#include "cli/output.h"
#include "cli/receipt.h"
#include "diskette/copy_to_diskette.h"
#include "diskette/disk_writer.h"
#include "diskette/generate.h"
#include "diskette/generation_messages.h"
#include "diskette/reconcile.h"
#include "diskette/written_file.h"
#include "reports/employee_list.h"
#include "reports/report_messages.h"
#include "reports/transmittal.h"
#include "store/schema.h"
#include "store/totals.h"
#include "text/strings.h"

namespace tav::cli {

namespace fs = std::filesystem;

const char* const kGenerateHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] generate --month MMYYYY --sbr NUMBER\n"
    "              --date MMDDYYYY --amount AMOUNT [--reconciling AMOUNT [--fee|--misclassified]]\n"
    "\n"
    "Generation of TAV Diskette: the receipt is checked as the generation screen checks it (the\n"
    "SBR/TR amount must be the loan table's penalties plus payments to the cent); when it agrees,\n"
    "the diskette file is written into the program folder, copied into BACKUP and onto the\n"
    "diskette folder, and the paths are printed. When it does not, nothing is written.\n"
    "\n"
    "  --month MMYYYY        the applicable month\n"
    "  --sbr NUMBER          the SBR/TR number (at most 8 characters)\n"
    "  --date MMDDYYYY       the SBR/TR date, not after today\n"
    "  --amount AMOUNT       the SBR/TR amount\n"
    "  --reconciling AMOUNT  the reconciling amount (default 0.00)\n"
    "  --fee                 it is a Collection Fee (added to the SBR/TR amount)\n"
    "  --misclassified       it is a Misclassified Payment (taken from it; also without either)\n"
    "\n"
    "Exit status: 0 written with every copy, 1 refused or a copy failed, 2 wrong usage.\n";

const char* const kListingHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] listing --month MMYYYY --pdf OUT.pdf\n"
    "\n"
    "Employee File: the detailed listing of the employees' loans, written as a PDF file.\n"
    "\n"
    "  --month MMYYYY   the billing month in the heading\n"
    "  --pdf OUT.pdf    the file to write\n";

const char* const kTransmittalHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] transmittal --month MMYYYY --sbr NUMBER\n"
    "              --date MMDDYYYY --amount AMOUNT --pdf OUT.pdf\n"
    "\n"
    "Transmittal List: the receipt is checked as for generate; the submission is recorded (one\n"
    "per employer, month and SBR/TR number) and its cover sheet written as a PDF file. For an\n"
    "SBR/TR number recorded before, the stored values are printed again.\n"
    "\n"
    "  --pdf OUT.pdf    the file to write; the other options as for generate\n";

namespace {

using diskette::messages::errorIn;
using diskette::messages::kGenerated;
using diskette::messages::kInvalidSBRAmount;
using diskette::messages::kNoRecords;
using reports::messages::kPrintError;
using reports::messages::kReprinted;

// Keeps only the year, month and day of the environment's clock, for the report dates.
text::Date today(const Environment& env) {
    const platform::DateTime now = env.clock->now();
    return {now.year, now.month, now.day};
}

// Each \r separator becomes a newline, so every part of the message prints on its own line on
// stderr.
void error(const std::string& message) { std::fprintf(stderr, "%s\n", plainLines(message).c_str()); }

}  // namespace

Exit generateCommand(const Environment& env, const std::vector<std::string>& words) {
    // --fee and --misclassified are flags, and the other options take values.
    const Arguments args(words, {"--fee", "--misclassified"},
                         {"--month", "--sbr", "--date", "--amount", "--reconciling"});
    if (args.help()) {
        std::fputs(kGenerateHelp, stdout);
        return Exit::Done;
    }
    args.expectPositional(0, "");
    const std::string month = applicableMonth(args);
    // The receipt is read before the login, so bad options fail without asking for a password.
    // generate passes true here and transmittal passes false.
    const Receipt receipt = readReceipt(args, *env.clock, true);
    store::Session s = logIn(env);
    // The month is set after the login, because logIn builds the session that it goes into.
    setMonth(s, month);

    store::Database db = store::openLoanDatabase(env.folders.program);
    // The receipt is checked against the open database before the net amount is computed and
    // before anything is generated.
    reconcileReceipt(db, receipt, s);
    const diskette::Reconciliation net =
        diskette::reconcile(receipt.amount, receipt.reconciling, receipt.collectionFee);
    // Only the SBRAmount error refuses the command here.
    if (net.error == diskette::Reconciliation::Error::SBRAmount) throw Refused(kInvalidSBRAmount);

    const diskette::Generation g = diskette::generateDiskette(
        db, {s.employerNumber, s.employerNameText, s.applicMonth, s.diskFileName, s.folders, s.folderPath,
             store::actorOf(s, env.clock->now())});
    // The database is closed before the totals are kept and the results printed, so nothing below
    // holds it open.
    db.close();
    store::keepTotals(s, g.totals);
    // An empty table prints the no-records notice but does not refuse on its own account;
    // isWritten decides that next.
    if (g.totals.count < 1) std::printf("%s\n", kNoRecords);
    if (!g.isWritten()) throw Refused(g.refusal());
    const diskette::DisketteResult& result = g.written;
    // The generated notice prints only when at least one row was written.
    if (result.rows > 0) std::printf("%s\n", kGenerated);
    std::printf("Net amount: %s\nRecords: %lld, penalty %s, amount paid %s\nWritten: %s\n",
                moneyText(net.net).c_str(), static_cast<long long>(result.rows),
                moneyText(result.totalPenalty).c_str(), moneyText(result.totalPaid).c_str(),
                result.file.c_str());
    // complete starts from the written result's own copy failures, while the messages printed next
    // come from g.copyFailures().
    bool complete = result.copyFailures.empty();
    for (const std::string& failure : g.copyFailures()) error(failure);
    // Each folder that received a copy is printed joined with the generated file name.
    for (const fs::path& folder : result.copiedTo)
        std::printf("Copied:  %s\n", (folder / g.fileName).c_str());

    const diskette::DisketteCopy& copy = g.floppy;
    // NotReady returns Refused at once, with the diskette folder after the reason. PathNotFound
    // and Other print their error and mark the run incomplete. None prints the destination.
    switch (copy.failure) {
        case diskette::DisketteCopy::Failure::None:
            std::printf("Copied:  %s\n", copy.destination.c_str());
            break;
        case diskette::DisketteCopy::Failure::NotReady:
            error(copy.reason + "\r" + s.folders.diskette.string());
            return Exit::Refused;
        case diskette::DisketteCopy::Failure::PathNotFound:
            error(copy.reason);
            complete = false;
            break;
        case diskette::DisketteCopy::Failure::Other:
            error(diskette::messages::copyErrorTitle(copy.error) + "\r" + copy.errorText);
            complete = false;
            break;
    }
    // Done only when no folder copy and no diskette copy failed; the diskette file in the program
    // folder is written in either case.
    return complete ? Exit::Done : Exit::Refused;
}

Exit listingCommand(const Environment& env, const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--month", "--pdf"});
    if (args.help()) {
        std::fputs(kListingHelp, stdout);
        return Exit::Done;
    }
    args.expectPositional(0, "");
    const std::string month = applicableMonth(args);
    // The output path is read before the login, like the month.
    const fs::path out = args.required("--pdf");
    store::Session s = logIn(env);
    setMonth(s, month);
    const reports::EmployeeList listing = reports::employeeList(s.folders.program, s.employerNameText,
                                                                s.employerNumber, s.applicMonth, today(env));
    // Any kind other than Ready refuses with the listing's own message, and no PDF is written.
    if (listing.kind != reports::EmployeeList::Kind::Ready) throw Refused(listing.message);
    try {
        env.exportPdf(listing.document, out);
    } catch (const std::exception& e) {
        // A failed export refuses with the print error message, followed by the cause after \r.
        throw Refused(std::string(kPrintError) + "\r" + e.what());
    }
    const std::size_t rows = listing.rows;
    std::printf("Employee List: %zu loan rows written to %s\n", rows, out.c_str());
    return Exit::Done;
}

Exit transmittalCommand(const Environment& env, const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--month", "--sbr", "--date", "--amount", "--pdf"});
    if (args.help()) {
        std::fputs(kTransmittalHelp, stdout);
        return Exit::Done;
    }
    args.expectPositional(0, "");
    const std::string month = applicableMonth(args);
    const Receipt receipt = readReceipt(args, *env.clock, false);
    const fs::path out = args.required("--pdf");
    store::Session s = logIn(env);
    setMonth(s, month);

    store::Database db = store::openLoanDatabase(env.folders.program);
    reconcileReceipt(db, receipt, s);
    // The totals come from the loan table and are kept in the session before the session is handed
    // to prepareTransmittal.
    const store::LoanTotals totals = store::loanTotals(db);
    store::keepTotals(s, totals);
    const reports::TransmittalRow entries = reports::prepareTransmittal(s, today(env));
    // For an SBR/TR number recorded before, the list's row holds the stored values and reprint is
    // set, as the help text describes.
    const reports::TransmittalList list = reports::transmittalList(db, s.folders.program, entries);
    const reports::TransmittalRow& row = list.row;
    try {
        // The export runs inside recordTransmittal's callback and then returns true. If the export
        // throws, the exception passes out of recordTransmittal and becomes Refused below.
        reports::recordTransmittal(db, entries, [&] {
            env.exportPdf(reports::transmittalReport(reports::transmittalTitle(s), row), out);
            return true;
        });
    } catch (const std::exception& e) {
        throw Refused(e.what());
    }
    // On a reprint, any differences from the stored values print first, then the reprint notice.
    if (list.reprint) {
        if (!list.differs.empty()) std::fputs(plainLines(list.differs).c_str(), stdout);
        std::printf("%s\n", kReprinted);
    }
    // The summary uses the list's row, so a reprint shows the stored values rather than the newly
    // prepared ones.
    std::printf("Transmittal List for %s, SBR/TR %s: %s, written to %s\n", row.filname.c_str(),
                row.sbrno.c_str(), reports::messages::recordsAndAmount(row.totrec, row.totamtpd).c_str(),
                out.c_str());
    return Exit::Done;
}

}  // namespace tav::cli
