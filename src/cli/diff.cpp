/*
 * Runs the diff command in two modes. Without --table, two files are read as describe reads them
 * and compared with records::compareLoans. With --table, the loan table is compared against one
 * file through reports::compareTableWith after login. Both modes end in printDiff, which lists
 * added, gone and changed loans, prints a totals table for the two sides, and returns Done only
 * when the comparison holds the same loans, Refused otherwise. Read errors in the two-file mode
 * propagate to run, while database errors in table mode become a Refused carrying the changes
 * error text.
 */
#include "cli/diff.h"

#include <cstdio>

#include "cli/describe.h"
#include "cli/login.h"
#include "cli/output.h"
#include "records/loan_comparison.h"
#include "records/loan_file_reader.h"
#include "reports/changes_since_file.h"
#include "reports/report_messages.h"
#include "store/schema.h"
#include "store/statement.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::cli {

const char* const kDiffHelp =
    "Usage: kortav diff OLD NEW [--mask]\n"
    "       kortav [FOLDERS] [--password-file FILE] diff --table OLD [--mask]\n"
    "\n"
    "Compares two billing or diskette files, each read as describe reads it, by member and loan\n"
    "(KOR number, loan type in any case, and loan date): the loans new in NEW, the loans gone\n"
    "from it, and the loans changed, with each changed field's old and new value; then the\n"
    "totals of each file. Loans are compared as the diskette file carries them (names and loan\n"
    "type in upper case), so a billing file and the diskette file generated from it unchanged\n"
    "hold the same loans. The database is not touched; no login is needed.\n"
    "\n"
    "  --table OLD  compare the loan table, as the diskette file would carry it, with the file\n"
    "               OLD (Report Generation's Changes Since Last File); needs the login and a\n"
    "               registered employer\n"
    "  --mask       show only the last four digits of each KOR number and the initials of each name\n"
    "\n"
    "Exit status: 0 the same loans, 1 the files differ or one cannot be read, 2 wrong usage.\n";

namespace {

// Names a loan for a person: shown KOR number, surname, given name, the middle initial when
// present, then type and date; with neither, for example a blank type and date "0", it says "(no
// type, no date)".
std::string member(const records::DetailRecord& r, bool mask) {
    const ShownRow s = shownRow(r, mask);
    std::string loan = text::trim(r.loantype + " " + (r.dategranted == "0" ? "" : r.dategranted));
    return s.kor + "  " + s.surname + ", " + s.givenname + (s.midinit.empty() ? "" : " " + s.midinit) +
           "  loan " + (loan.empty() ? "(no type, no date)" : loan);
}

// A field's value as shown, masked or not.
std::string shown(const records::Field& f, const records::DetailRecord& r, bool mask) {
    namespace d = records::detail;
    // Fields are told apart by address, so f must be one of the records::detail field objects
    // themselves; any other field falls through to the remark.
    if (&f == &d::kSurname) return shownRow(r, mask).surname;
    if (&f == &d::kGivenname) return shownRow(r, mask).givenname;
    if (&f == &d::kMidinit) return r.midinit;
    if (&f == &d::kLoanAmount) return text::formatNumber(r.loanamount, "#,##0");
    if (&f == &d::kPenalty) return moneyText(r.penaltyamount);
    if (&f == &d::kAmountPaid) return moneyText(r.amountpaid);
    // A line that ends before the remark and a blank remark both carry none.
    return text::trim(r.remarks);
}

// compareLoans takes bare records, so each row's line number is dropped here.
std::vector<records::DetailRecord> recordsOf(const records::LoanFile& file) {
    std::vector<records::DetailRecord> out;
    out.reserve(file.rows.size());
    for (const records::LoanRow& row : file.rows) out.push_back(row.record);
    return out;
}

std::string fileLine(const records::LoanFile& f) {
    std::string out = f.path.string();
    if (f.header)
        out += "  (employer " + printedKor(text::trim(f.header->erNum)) + ", month " +
               headerMonth(*f.header) + ")";
    return out;
}

// One side's totals, as the comparison's last lines show them.
struct Side {
    std::string line;
    std::size_t rows = 0;
    text::Money penalty;
    text::Money amountPaid;
};

// A file side's count and sums come from the file itself; the table side is built separately from
// the figures compareTableWith returns.
Side sideOf(const records::LoanFile& f) { return {fileLine(f), f.rows.size(), f.penalty, f.amountPaid}; }

Exit printDiff(const Side& before, const Side& after, const records::LoanComparison& diff, bool mask);

}  // namespace

Exit diffCommand(const Environment& env, const std::vector<std::string>& words) {
    const Arguments args(words, {"--mask"}, {"--table"});
    if (args.help()) {
        std::fputs(kDiffHelp, stdout);
        return Exit::Done;
    }
    const bool mask = args.flag("--mask");
    // With --table, OLD arrives as the option's value, so no positional words are allowed.
    if (const std::optional<std::string> old = args.value("--table")) {
        args.expectPositional(0, "");
        logIn(env);
        reports::TableChanges changes;
        try {
            store::Database db = store::openLoanDatabase(env.folders.program);
            changes = reports::compareTableWith(db, *old);
        } catch (const store::DbError& e) {
            throw Refused(std::string(reports::messages::kChangesError) + "\r" + e.what());
        }
        const Side table{"the loan table in " + (env.folders.program / "tavdata.db").string(),
                         static_cast<std::size_t>(changes.tableRows), changes.tablePenalty,
                         changes.tableAmountPaid};
        // The file is the old side and the loan table the new side, so loans present only in the
        // table are listed as new.
        return printDiff(sideOf(changes.file), table, changes.diff, mask);
    }
    args.expectPositional(2, "OLD and NEW");
    const records::LoanFile before = records::readLoanFileAsTheProgramDoes(args.positional()[0]);
    const records::LoanFile after = records::readLoanFileAsTheProgramDoes(args.positional()[1]);
    // Both files are read fully before comparing; OLD is the before side, so loans found only in
    // NEW are listed as new.
    return printDiff(sideOf(before), sideOf(after),
                     records::compareLoans(recordsOf(before), recordsOf(after)), mask);
}

namespace {

Exit printDiff(const Side& before, const Side& after, const records::LoanComparison& diff, bool mask) {
    std::printf("Old: %s\nNew: %s\n", before.line.c_str(), after.line.c_str());
    for (const records::DetailRecord& r : diff.added)
        std::printf("New loan:   %s\n", member(r, mask).c_str());
    for (const records::DetailRecord& r : diff.gone) std::printf("Gone loan:  %s\n", member(r, mask).c_str());
    // Each changed loan is named by its new record and followed by one line per differing field,
    // the old value first and then the new.
    for (const records::LoanComparison::Changed& c : diff.changed) {
        std::printf("Changed:    %s\n", member(c.after, mask).c_str());
        for (const records::Field* field : c.fields)
            std::printf("    %s: \"%s\" -> \"%s\"\n", field->name, shown(*field, c.before, mask).c_str(),
                        shown(*field, c.after, mask).c_str());
    }
    std::printf("\n%-18s %16s %16s\n", "Totals", "old", "new");
    std::printf("%-18s %16zu %16zu\n", "Records", before.rows, after.rows);
    std::printf("%-18s %16s %16s\n", "Penalty", moneyText(before.penalty).c_str(),
                moneyText(after.penalty).c_str());
    std::printf("%-18s %16s %16s\n", "Amount paid", moneyText(before.amountPaid).c_str(),
                moneyText(after.amountPaid).c_str());
    // Total is penalty plus amount paid for each side, added here rather than read from either
    // file.
    std::printf("%-18s %16s %16s\n", "Total", moneyText(before.penalty + before.amountPaid).c_str(),
                moneyText(after.penalty + after.amountPaid).c_str());
    // Differing totals alone do not decide the result; only the loan comparison sets the exit
    // status.
    if (diff.same()) {
        std::printf("\nThe files hold the same loans.\n");
        return Exit::Done;
    }
    std::printf("\nThe files differ: %zu new, %zu gone, %zu changed.\n", diff.added.size(), diff.gone.size(),
                diff.changed.size());
    return Exit::Refused;
}

}  // namespace

}  // namespace tav::cli
