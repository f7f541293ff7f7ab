#include "store/totals.h"

namespace tav::store {

LoanTotals loanTotals(Database& db) {
    Statement query = db.prepare(
        "SELECT count(penaltyamount), sum(cast(round(penaltyamount * 100) AS INTEGER)), "
        "sum(cast(round(amountpaid * 100) AS INTEGER)) FROM tavtrndat");
    LoanTotals totals;
    if (!query.step()) return totals;
    totals.count = query.integer(0);
    totals.penalty = text::Money::fromCents(query.integer(1));
    totals.amountPaid = text::Money::fromCents(query.integer(2));
    return totals;
}

}  // namespace tav::store
