#include "billing/import.h"

#include <array>

#include "billing/import_messages.h"
#include "records/loan_file_reader.h"
#include "store/loan_columns.h"
#include "store/replacement_file.h"
#include "store/schema.h"
#include "store/totals.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

namespace {

using Col = store::LoanColumn;

// What a detail record fills; dateremark stays null.
constexpr std::array kImported = {Col::korno,      Col::surname,     Col::givenname,  Col::midinit,
                                  Col::loantype,   Col::dategranted, Col::loanamount, Col::penaltyamount,
                                  Col::amountpaid, Col::remarks};

constexpr int at(Col c) { return store::placeOf(kImported, c); }

struct Loaded {
    long rows = 0;
    store::LoanTotals totals;
};

// Inserts every detail line into `db`'s loan table (emptied, its korno index and triggers off),
// then builds the index once.
Loaded loadRows(store::Database& db, records::LoanFileReader& lines) {
    store::Statement insert = db.prepare(store::insertLoanRow(kImported));
    records::LoanRow row;
    const records::DetailRecord& r = row.record;
    Loaded loaded;
    while (lines.next(row)) {
        // The record outlives the step, so its texts are bound without a copy.
        insert.bindStatic(at(Col::korno), r.korno)
            .bindStatic(at(Col::surname), r.surname)
            .bindStatic(at(Col::givenname), r.givenname)
            .bindStatic(at(Col::midinit), r.midinit)
            .bindStatic(at(Col::loantype), r.loantype)
            .bindStatic(at(Col::dategranted), r.dategranted)
            .bind(at(Col::loanamount), r.loanamount)
            .bind(at(Col::penaltyamount), r.penaltyamount.toDouble())
            .bind(at(Col::amountpaid), r.amountpaid.toDouble())
            .bindStatic(at(Col::remarks), r.remarks);
        insert.step();
        insert.reset();
        ++loaded.rows;
        // Each row's amounts are stored from these same hundredths, so their sum is the table's.
        loaded.totals.penalty += r.penaltyamount;
        loaded.totals.amountPaid += r.amountpaid;
    }
    loaded.totals.count = loaded.rows;
    loaded.totals.rows = loaded.rows;
    db.exec(store::kCreateKornoIndex);
    return loaded;
}

Kind kindOf(records::LoanFileRefused::Reason reason) {
    using Reason = records::LoanFileRefused::Reason;
    switch (reason) {
        case Reason::Empty:
            return Kind::EmptyFile;
        case Reason::NotAFile:
            return Kind::NotAFile;
        case Reason::OtherEmployer:
            return Kind::EmployerMismatch;
        case Reason::InvalidAmounts:
            return Kind::InvalidAmounts;
        case Reason::BlankLine:
            return Kind::Failed;
        case Reason::Unreadable:
            return Kind::Refused;
    }
    return Kind::Refused;
}

// What the history says of a replacement of the whole table.
struct Replacing {
    store::Actor who;
    store::ChangeKind kind = store::ChangeKind::Imported;
    std::string file;
    store::LoanTotals before;
};

// The month a file's header names, as MMYYYY; empty when it names none.
std::string monthOf(const records::LoanFileReader& lines) {
    const std::optional<records::HeaderRecord>& header = lines.header();
    if (!header || header->year.size() != 2 || header->month.size() != 2) return {};
    for (char c : header->year + header->month)
        if (c < '0' || c > '9') return {};
    // Two-digit years: the files are of this century, but for one sent before it.
    return header->month + (header->year >= "80" ? "19" : "20") + header->year;
}

void recordReplacement(store::Database& db, const Replacing& r, const records::LoanFileReader& lines,
                       const Loaded& loaded) {
    store::Actor who = r.who;
    if (std::string month = monthOf(lines); !month.empty()) who.month = std::move(month);
    store::recordChange(db, who, r.kind, {}, store::tableReplaced(r.file, r.before, loaded.totals));
}

// The new rows go into a new file that takes the old one's place in one rename, and the old file,
// untouched, is the kept copy. Any way out before the rename leaves the table as it was.
ImportResult replaceByNewFile(store::Database& db, store::ReplacementFile& replacement,
                              records::LoanFileReader& lines, const std::optional<KeptTables>& keep,
                              const ConfirmReplace& confirm, Replacing history) {
    history.before = store::loanTotals(db);
    const std::int64_t rowsNow = confirm ? history.before.rows : 0;
    const Loaded loaded = loadRows(replacement.db(), lines);
    // Asked only now, so the clerk hears the true count and a file refused is never asked about.
    if (rowsNow > 0 && !confirm(rowsNow, loaded.rows)) return {Kind::Declined, 0, {}};
    store::resumeKeptTotals(replacement.db(), loaded.totals);
    // The new file carries the old one's history over; this entry lands with the new rows.
    recordReplacement(replacement.db(), history, lines, loaded);
    TableCopy before = keep ? TableCopy::ofFile(db, *keep) : TableCopy();
    // Refused, the old file's second name goes before the old file is opened again.
    replacement.replace(db, {}, [&before] { before.drop(); });
    before.keep();
    return {Kind::Done, loaded.rows, {}};
}

// Where another connection has the file open, the old rows go and the new ones come in one
// transaction: any way out but the commit (an exception, a refused line) rolls the table back to
// what it was. The transaction starts deferred so the kept copy reads the table exactly as it is
// replaced.
ImportResult replaceInPlace(store::Database& db, records::LoanFileReader& lines,
                            const std::optional<KeptTables>& keep, const ConfirmReplace& confirm,
                            Replacing history) {
    store::Transaction tx(db, store::Transaction::Lock::Deferred);
    TableCopy before = keep ? TableCopy::take(db, *keep) : TableCopy();
    history.before = store::loanTotals(db);
    const std::int64_t rowsNow = confirm ? history.before.rows : 0;
    store::suspendKeptTotals(db);
    db.exec("DELETE FROM tavtrndat");
    db.exec(store::kDropKornoIndex);
    const Loaded loaded = loadRows(db, lines);
    if (rowsNow > 0 && !confirm(rowsNow, loaded.rows)) return {Kind::Declined, 0, {}};
    store::resumeKeptTotals(db, loaded.totals);
    recordReplacement(db, history, lines, loaded);
    tx.commit();
    before.keep();
    return {Kind::Done, loaded.rows, {}};
}

ImportResult replaceRows(store::Database& db, records::LoanFileReader& lines,
                         const std::optional<KeptTables>& keep, const ConfirmReplace& confirm,
                         const Replacing& history) {
    if (std::optional<store::ReplacementFile> replacement = store::ReplacementFile::beside(db))
        return replaceByNewFile(db, *replacement, lines, keep, confirm, history);
    return replaceInPlace(db, lines, keep, confirm, history);
}

}  // namespace

ImportResult importLoanFile(store::Database& db, const fs::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr,
                            const std::optional<KeptTables>& keep, const ConfirmReplace& confirm,
                            const store::Actor& who) {
    try {
        const Replacing history{who,
                                mode == store::ChooserMode::RestoreBackup ? store::ChangeKind::Restored
                                                                          : store::ChangeKind::Imported,
                                file.filename().string(),
                                {}};
        records::LoanFileReader lines(file, mode == store::ChooserMode::RestoreBackup
                                                ? records::ReadRules::restoreBackup()
                                                : records::ReadRules::copyBilling(registeredEr));
        return replaceRows(db, lines, keep, confirm, history);
    } catch (const records::LoanFileRefused& refusal) {
        return {kindOf(refusal.reason), 0, refusal.what(), refusal.line};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, messages::kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
