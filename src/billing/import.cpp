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

std::int64_t rowsIn(store::Database& db) { return store::loanTotals(db).rows; }

// The new rows go into a new file that takes the old one's place in one rename, and the old file,
// untouched, is the kept copy. Any way out before the rename leaves the table as it was.
ImportResult replaceByNewFile(store::Database& db, store::ReplacementFile& replacement,
                              records::LoanFileReader& lines, const std::optional<KeptTables>& keep,
                              const ConfirmReplace& confirm) {
    const std::int64_t rowsNow = confirm ? rowsIn(db) : 0;
    const Loaded loaded = loadRows(replacement.db(), lines);
    // Asked only now, so the clerk hears the true count and a file refused is never asked about.
    if (rowsNow > 0 && !confirm(rowsNow, loaded.rows)) return {Kind::Declined, 0, {}};
    store::resumeKeptTotals(replacement.db(), loaded.totals);
    TableCopy before = keep ? TableCopy::ofFile(db, *keep) : TableCopy();
    replacement.replace(db);
    before.keep();
    return {Kind::Done, loaded.rows, {}};
}

// Where another connection has the file open, the old rows go and the new ones come in one
// transaction: any way out but the commit (an exception, a refused line) rolls the table back to
// what it was. The transaction starts deferred so the kept copy reads the table exactly as it is
// replaced.
ImportResult replaceInPlace(store::Database& db, records::LoanFileReader& lines,
                            const std::optional<KeptTables>& keep, const ConfirmReplace& confirm) {
    store::Transaction tx(db, store::Transaction::Lock::Deferred);
    TableCopy before = keep ? TableCopy::take(db, *keep) : TableCopy();
    const std::int64_t rowsNow = confirm ? rowsIn(db) : 0;
    store::suspendKeptTotals(db);
    db.exec("DELETE FROM tavtrndat");
    db.exec(store::kDropKornoIndex);
    const Loaded loaded = loadRows(db, lines);
    if (rowsNow > 0 && !confirm(rowsNow, loaded.rows)) return {Kind::Declined, 0, {}};
    store::resumeKeptTotals(db, loaded.totals);
    tx.commit();
    before.keep();
    return {Kind::Done, loaded.rows, {}};
}

ImportResult replaceRows(store::Database& db, records::LoanFileReader& lines,
                         const std::optional<KeptTables>& keep, const ConfirmReplace& confirm) {
    if (std::optional<store::ReplacementFile> replacement = store::ReplacementFile::beside(db))
        return replaceByNewFile(db, *replacement, lines, keep, confirm);
    return replaceInPlace(db, lines, keep, confirm);
}

}  // namespace

ImportResult importLoanFile(store::Database& db, const fs::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr,
                            const std::optional<KeptTables>& keep, const ConfirmReplace& confirm) {
    try {
        records::LoanFileReader lines(file, mode == store::ChooserMode::RestoreBackup
                                                ? records::ReadRules::restoreBackup()
                                                : records::ReadRules::copyBilling(registeredEr));
        return replaceRows(db, lines, keep, confirm);
    } catch (const records::LoanFileRefused& refusal) {
        return {kindOf(refusal.reason), 0, refusal.what(), refusal.line};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, messages::kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
