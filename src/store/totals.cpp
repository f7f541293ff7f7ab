#include "store/totals.h"

#include <string>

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

void keepTotals(Session& session, const LoanTotals& totals) {
    session.totEECount = static_cast<long>(totals.count);
    session.totEECountText = std::to_string(totals.count);
    session.totPenalty = totals.penalty;
    session.totAmtPaid = totals.amountPaid;
    session.grandTotal = totals.grandTotal();
}

}  // namespace tav::store
