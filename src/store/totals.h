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
    text::Money penalty;
    text::Money amountPaid;

    text::Money grandTotal() const { return penalty + amountPaid; }
    friend bool operator==(const LoanTotals&, const LoanTotals&) = default;
};

// Each row's amounts are taken to the cent and summed as whole hundredths.
LoanTotals loanTotals(Database& db);

// Keeps the totals as the run's control totals: count, its text, the two sums and their total.
void keepTotals(Session& session, const LoanTotals& totals);

}  // namespace tav::store
