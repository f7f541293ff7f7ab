#include "billing/import.h"

#include <array>

#include "billing/import_messages.h"
#include "billing/loan_lines.h"
#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "store/loan_columns.h"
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
    store::Statement insert = db.prepare(store::insertLoanRow(kImported));
    records::DetailRecord r;
    long rows = 0;
    store::LoanTotals totals;
    while (lines.next(r)) {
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
