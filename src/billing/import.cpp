#include "billing/import.h"

#include "billing/import_messages.h"
#include "billing/loan_lines.h"
#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "store/schema.h"
#include "store/totals.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

namespace {

constexpr const char* kInsert =
    "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
    "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The old rows go and the new ones come in one transaction: any way out but the commit (an
// exception, a refused line) rolls the table back to what it was. The transaction starts
// deferred so the kept copy reads the table exactly as it is replaced.
ImportResult replaceRows(store::Database& db, LoanLines& lines, const std::optional<KeptTables>& keep,
                         const ConfirmReplace& confirm) {
    store::Transaction tx(db, store::Transaction::Lock::Deferred);
    TableCopy before = keep ? TableCopy::take(db, *keep) : TableCopy();
    std::int64_t rowsNow = 0;
    if (confirm) {
        store::Statement count = db.prepare("SELECT count(*) FROM tavtrndat");
        if (count.step()) rowsNow = count.integer(0);
    }
    store::suspendKeptTotals(db);
    db.exec("DELETE FROM tavtrndat");
    db.exec(store::kDropKornoIndex);
    store::Statement insert = db.prepare(kInsert);
    records::DetailRecord r;
    long rows = 0;
    store::LoanTotals totals;
    while (lines.next(r)) {
        // The record outlives the step, so its texts are bound without a copy.
        insert.bindStatic(1, r.korno)
            .bindStatic(2, r.surname)
            .bindStatic(3, r.givenname)
            .bindStatic(4, r.midinit)
            .bindStatic(5, r.loantype)
            .bindStatic(6, r.dategranted)
            .bind(7, r.loanamount)
            .bind(8, r.penaltyamount.toDouble())
            .bind(9, r.amountpaid.toDouble())
            .bindStatic(10, r.remarks);
        insert.step();
        insert.reset();
        ++rows;
        // Each row's amounts are stored from these same hundredths, so their sum is the table's.
        totals.penalty += r.penaltyamount;
        totals.amountPaid += r.amountpaid;
    }
    totals.count = rows;
    totals.rows = rows;
    db.exec(store::kCreateKornoIndex);
    // Asked only now, so the clerk hears the true count and a file refused is never asked about.
    if (rowsNow > 0 && !confirm(rowsNow, rows)) return {Kind::Declined, 0, {}};
    store::resumeKeptTotals(db, totals);
    before.name();
    tx.commit();
    before.rotate();
    return {Kind::Done, rows, {}};
}

}  // namespace

ImportResult importLoanFile(store::Database& db, const fs::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr,
                            const std::optional<KeptTables>& keep, const ConfirmReplace& confirm) {
    try {
        LoanLines lines(file, mode, registeredEr);
        return replaceRows(db, lines, keep, confirm);
    } catch (const Refusal& refusal) {
        return refusal.result;
    } catch (const platform::NotARegularFile&) {
        return {Kind::NotAFile, 0, file.string() + messages::kNotAFile};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, messages::kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
