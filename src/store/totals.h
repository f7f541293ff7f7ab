#pragma once

#include <cstdint>

#include "store/database.h"
#include "store/session.h"
#include "text/money.h"

namespace tav::store {

// The control totals of the loan table: what the summary, the reconciliation and the diskette
// file's trailer all show, so they agree to the cent.
struct LoanTotals {
    std::int64_t count = 0;  // loan rows (rows whose penalty is not null)
    std::int64_t rows = 0;   // every row
    text::Money penalty;
    text::Money amountPaid;

    text::Money grandTotal() const { return penalty + amountPaid; }
    friend bool operator==(const LoanTotals&, const LoanTotals&) = default;
};

// The totals as the database keeps them beside the rows (tavtrntot): triggers on tavtrndat add
// each inserted, changed or deleted row's own difference in the same transaction, so reading
// them costs the same at any size and they never drift from the rows.
LoanTotals loanTotals(Database& db);

// The same figures summed over every row: each row's amounts taken to the cent and summed as
// whole hundredths. For setting the kept totals and for checking them.
LoanTotals sumLoanTotals(Database& db);

// Creates the kept totals and their triggers where missing (a database from before them),
// computing them once from the rows. Runs inside the caller's transaction.
void ensureKeptTotals(Database& db);

// A bulk replacement of the loan table drops the triggers first (so a DELETE of every row empties
// the table at once and an insert costs no second write), then sets the totals once and puts the
// triggers back; both inside the replacement's own transaction, so a rollback undoes all of it.
void suspendKeptTotals(Database& db);
void resumeKeptTotals(Database& db, const LoanTotals& totals);

// Keeps the totals as the run's control totals: count, its text, the two sums and their total.
void keepTotals(Session& session, const LoanTotals& totals);

}  // namespace tav::store
