/*
 * Compares a diskette or backup file with the loan table as the writer would write it now, and
 * shows the differences as a report. newestDisketteFile offers the latest .txt in the BACKUP
 * folder. compareTableWith reads that file as the program does and the table through
 * forEachRowAsWritten, and pairs them with compareLoans, taking the file as before and the table
 * as after. It also notes members who appear or disappear. changesRows turns the comparison into
 * one row per amount or field, and changesReport adds both sides' totals beneath.
 * printChangesSinceLastFile ties these together behind the user's choice of file.
 */
#include "reports/changes_since_file.h"

#include <exception>
#include <system_error>
#include <vector>

#include "billing/source_file_chooser.h"
#include "diskette/disk_writer.h"
#include "forms/ui.h"
#include "records/diskette_file_writer.h"
#include "records/layout.h"
#include "reports/report_messages.h"
#include "reports/save_name.h"
#include "shell/context.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::reports {

namespace fs = std::filesystem;
using forms::Align;
using forms::ReportItem;
using records::DetailRecord;

namespace {

// Every money value in this report uses the same two-decimal mask.
std::string amount(text::Money m) { return text::formatMoney(m, "#,##0.00"); }

// The loan table column a field of the record is kept in, for File Update's caption of it.
const char* columnOf(const records::Field* f) {
    namespace d = records::detail;
    // Fields are matched by address, so only the records::detail constants themselves match.
    if (f == &d::kSurname) return "surname";
    if (f == &d::kGivenname) return "givenname";
    if (f == &d::kMidinit) return "midinit";
    if (f == &d::kLoanAmount) return "loanamount";
    if (f == &d::kPenalty) return "penaltyamount";
    if (f == &d::kAmountPaid) return "amountpaid";
    // Any field not matched above is taken for the remark, the one remaining field compareLoans
    // names.
    return "remarks";
}

// A field's value as the clerk reads it; for an amount, its difference too.
struct Shown {
    std::string before;
    std::string after;
    std::string difference;
};

Shown shownChange(const records::Field* f, const DetailRecord& before, const DetailRecord& after) {
    namespace d = records::detail;
    // The loan amount shows as a whole number, and its difference is after minus before: 20,000
    // raised to 25,000 gives 5,000.
    if (f == &d::kLoanAmount)
        return {text::formatNumber(before.loanamount, "#,##0"), text::formatNumber(after.loanamount, "#,##0"),
                text::formatNumber(after.loanamount - before.loanamount, "#,##0")};
    // A penalty of 100.00 raised to 150.50 shows a difference of 50.50.
    if (f == &d::kPenalty)
        return {amount(before.penaltyamount), amount(after.penaltyamount),
                amount(after.penaltyamount - before.penaltyamount)};
    if (f == &d::kAmountPaid)
        return {amount(before.amountpaid), amount(after.amountpaid),
                amount(after.amountpaid - before.amountpaid)};
    // Text fields have no difference, so that cell stays empty.
    if (f == &d::kSurname) return {before.surname, after.surname, {}};
    if (f == &d::kGivenname) return {before.givenname, after.givenname, {}};
    if (f == &d::kMidinit) return {before.midinit, after.midinit, {}};
    // A line that ends before the remark and a blank remark both carry none.
    return {text::trim(before.remarks), text::trim(after.remarks), {}};
}

std::string loanOf(const DetailRecord& r) {
    // A loan date of "0" counts as no date, so such a loan reads as its type alone.
    return text::trim(r.loantype + " " + (r.dategranted == "0" ? std::string() : r.dategranted));
}

std::set<std::string> membersOf(const std::vector<DetailRecord>& records) {
    std::set<std::string> kors;
    // Trimmed so the same KOR number with different padding counts as one member.
    for (const DetailRecord& r : records) kors.insert(text::trim(r.korno));
    return kors;
}

std::string fileNameOf(const TableChanges& c) { return c.file.path.filename().string(); }

}  // namespace

std::optional<fs::path> newestDisketteFile(const fs::path& backup) {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime;
    std::error_code ec;
    // With an error code, a folder that cannot be listed, or an error part way through, ends the
    // search with whatever was found so far instead of throwing.
    for (fs::directory_iterator it(backup, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // The extension is matched in any case, so ".TXT" counts too.
        if (!it->is_regular_file(ec) || !text::equalIgnoringCase(p.extension().string(), ".txt")) continue;
        const fs::file_time_type changed = fs::last_write_time(p, ec);
        // An entry whose write time cannot be read is skipped.
        if (ec) continue;
        // On equal times the greater file name wins, so the choice does not depend on listing
        // order; newestTime is read only once newest is set.
        if (!newest || changed > newestTime || (changed == newestTime && p.filename() > newest->filename())) {
            newest = p;
            newestTime = changed;
        }
    }
    return newest;
}

TableChanges compareTableWith(store::Database& db, const fs::path& file) {
    TableChanges c;
    // An unreadable file throws LoanFileRefused here, before the table is read.
    c.file = records::readLoanFileAsTheProgramDoes(file);
    std::vector<DetailRecord> before;
    before.reserve(c.file.rows.size());
    for (const records::LoanRow& row : c.file.rows) before.push_back(row.record);
    std::vector<DetailRecord> table;
    // The table side is what the writer would write now, so case or detail the file does not carry
    // shows no change.
    diskette::forEachRowAsWritten(db, [&](const DetailRecord& r) {
        table.push_back(r);
        ++c.tableRows;
        c.tablePenalty += r.penaltyamount;
        c.tableAmountPaid += r.amountpaid;
    });
    // With the file as before and the table as after, added loans are in the table only and gone
    // loans in the file only.
    c.diff = records::compareLoans(before, table);
    const std::set<std::string> inFile = membersOf(before), inTable = membersOf(table);
    // A member is new when the table has a KOR number the file lacks, and gone in the reverse
    // case; these sets choose the Change wording below.
    for (const std::string& kor : inTable)
        if (!inFile.count(kor)) c.newMembers.insert(kor);
    for (const std::string& kor : inFile)
        if (!inTable.count(kor)) c.goneMembers.insert(kor);
    return c;
}

forms::ReportData changesRows(const TableChanges& c) {
    forms::ReportData rows({"change", "kor", "name", "loan", "field", "before", "after", "difference"});
    const auto line = [&rows](const char* change, const DetailRecord& r, std::string field,
                              std::string before, std::string after, std::string difference) {
        rows.addRow({change, store::displayKorNo(text::trim(r.korno)), diskette::memberName(r), loanOf(r),
                     std::move(field), std::move(before), std::move(after), std::move(difference)});
    };
    const std::string penalty = messages::fieldLabel("penaltyamount"),
                      paid = messages::fieldLabel("amountpaid");
    for (const DetailRecord& r : c.diff.added) {
        // An added loan of a KOR number the file lacks is labelled a new member; otherwise it is a
        // new loan.
        const char* change =
            c.newMembers.count(text::trim(r.korno)) ? messages::kNewMember : messages::kNewLoan;
        // A zero penalty gets no row, while the amount paid always gets one, so each added loan
        // shows at least one line.
        if (r.penaltyamount != text::Money())
            line(change, r, penalty, {}, amount(r.penaltyamount), amount(r.penaltyamount));
        line(change, r, paid, {}, amount(r.amountpaid), amount(r.amountpaid));
    }
    for (const DetailRecord& r : c.diff.gone) {
        const char* change =
            c.goneMembers.count(text::trim(r.korno)) ? messages::kGoneMember : messages::kGoneLoan;
        if (r.penaltyamount != text::Money())
            line(change, r, penalty, amount(r.penaltyamount), {}, amount(-r.penaltyamount));
        line(change, r, paid, amount(r.amountpaid), {}, amount(-r.amountpaid));
    }
    for (const records::LoanComparison::Changed& changed : c.diff.changed) {
        for (const records::Field* f : changed.fields) {
            Shown s = shownChange(f, changed.before, changed.after);
            // One row per differing field, and the row's KOR number, name and loan come from the
            // after record, so a changed name shows the new one.
            line(messages::kChanged, changed.after, messages::fieldLabel(columnOf(f)), std::move(s.before),
                 std::move(s.after), std::move(s.difference));
        }
    }
    return rows;
}

forms::ReportDocument changesReport(const TableChanges& c, std::string_view erName, std::string_view erNum,
                                    std::string_view applicMonth) {
    const std::string owner = "EMPLOYER NO : " + store::displayKorNo(erNum) +
                              "    BILLING MONTH : " + text::formatText(applicMonth, "00-0000");
    forms::ReportDocument doc;
    doc.caption = messages::kChangesCaption;
    // The title's last line names the file and how many loans were added, gone and changed.
    doc.title = std::string(messages::kChangesTitle) + "\r" + text::trim(erName) + "\r" + owner + "\r" +
                messages::changesAgainst(fileNameOf(c), c.diff.added.size(), c.diff.gone.size(),
                                         c.diff.changed.size());
    // Letter paper's printable width, left to right.
    forms::layOutTable(doc, {1250, 260, false},
                       {{"Change", "change", 0, 1050, Align::Left},
                        {"KOR Number", "kor", 1070, 1100, Align::Left},
                        {"Employee Name", "name", 2190, 1900, Align::Left},
                        {"Loan", "loan", 4110, 850, Align::Left},
                        {"Field", "field", 4980, 1100, Align::Left},
                        {"Old", "before", 6100, 1200, Align::Right},
                        {"New", "after", 7320, 1200, Align::Right},
                        {"Difference", "difference", 8540, 1380, Align::Right}});

    doc.pageFooter.height = 360;
    doc.pageFooter.add(ReportItem::field("owner", {0, 60, 6000, 276}));
    doc.values["owner"] = owner;
    doc.pageFooter.add(ReportItem::pageNumber({6920, 60, 3000, 276}, "Page {page} of {pages}", Align::Right));

    // Both sides' totals under the list, with the difference.
    doc.reportFooter.height = 1700;
    doc.reportFooter.add(ReportItem::line(0, 100, 9920, 100));
    // Footer rows start at 200 and step by 300, so the five rows sit at 200, 500, 800, 1100 and
    // 1400, and the last ends at 1676 within the 1700 height.
    int top = 200;
    const auto row = [&](const std::string& key, const std::string& label, const std::string& before,
                         const std::string& after, const std::string& difference, bool bold) {
        ReportItem& l = doc.reportFooter.add(ReportItem::label(label, {4110, top, 1970, 276}));
        l.font.bold = bold;
        for (const auto& [suffix, left, value] :
             {std::tuple{"before", 6100, before}, std::tuple{"after", 7320, after},
              std::tuple{"difference", 8540, difference}}) {
            // Each value is named key.suffix, such as penalty.after, which keeps the names
            // distinct across rows.
            const std::string name = key + "." + suffix;
            ReportItem& f = doc.reportFooter.add(ReportItem::field(
                name, {left, top, suffix == std::string("difference") ? 1380 : 1200, 276}, {}, Align::Right));
            f.font.bold = bold;
            doc.values[name] = value;
        }
        top += 300;
    };
    const std::int64_t fileRows = static_cast<std::int64_t>(c.file.rows.size());
    // The heading row puts the column captions in the same cells, in bold.
    row("heading", "Totals", fileNameOf(c), "Loan table", "Difference", true);
    row("records", "Records", std::to_string(fileRows), std::to_string(c.tableRows),
        std::to_string(c.tableRows - fileRows), false);
    row("penalty", "Penalty", amount(c.file.penalty), amount(c.tablePenalty),
        amount(c.tablePenalty - c.file.penalty), false);
    row("paid", "Amount Paid", amount(c.file.amountPaid), amount(c.tableAmountPaid),
        amount(c.tableAmountPaid - c.file.amountPaid), false);
    row("total", "Total", amount(c.file.total()), amount(c.tableTotal()),
        amount(c.tableTotal() - c.file.total()), true);
    doc.data = changesRows(c);
    return doc;
}

void printChangesSinceLastFile(shell::Context& context) {
    const store::Session& s = context.session;
    forms::Ui& ui = context.ui;
    try {
        std::optional<fs::path> file = newestDisketteFile(s.folders.program / "BACKUP");
        if (file) {
            // Declining the newest file opens the picker; cancelling the picker leaves file empty,
            // which ends the option below.
            if (ui.msgBox(messages::compareWithNewest(file->filename().string()), forms::Buttons::YesNo,
                          forms::Icon::Question, messages::kChangesCaption) == forms::Answer::No)
                file = billing::pickBackupFile(context, messages::kChangesCaption);
        } else {
            // With no .txt in BACKUP, the user is told so before the picker opens.
            ui.msgBox(messages::kNoFileInBackup, forms::Buttons::OK, forms::Icon::Information,
                      messages::kChangesCaption);
            file = billing::pickBackupFile(context, messages::kChangesCaption);
        }
        if (!file) return;
        TableChanges changes;
        {
            // Read and closed before the preview opens: the window may stay open for long.
            store::Database db = store::openLoanDatabase(s.folders.program);
            changes = compareTableWith(db, *file);
        }
        // Identical loans give a message naming the file instead of an empty report.
        if (changes.diff.same()) {
            ui.msgBox(messages::sameLoans(file->filename().string()), forms::Buttons::OK,
                      forms::Icon::Information, messages::kChangesCaption);
            return;
        }
        forms::ReportDocument doc =
            changesReport(changes, s.employerNameText, s.employerNumber, s.applicMonth);
        suggestSaving(doc, s);
        ui.showReport(doc);
    } catch (const std::exception& e) {
        // A refused file or a database failure ends the option with its own text under the
        // option's error message.
        ui.msgBox(std::string(messages::kChangesError) + "\r" + e.what(), forms::Buttons::OK,
                  forms::Icon::None, messages::kChangesCaption);
    }
}

}  // namespace tav::reports
