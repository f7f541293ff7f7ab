#include "store/totals.h"

#include <string>

namespace tav::store {

namespace {

// A row's amount in whole hundredths, null as nothing; the same rule for every row and the sum.
#define TAV_CENTS(x) "coalesce(cast(round(" x " * 100) AS INTEGER), 0)"

constexpr const char* kTotalsTable = R"sql(
CREATE TABLE IF NOT EXISTS main.tavtrntot (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    rowcount INTEGER NOT NULL,
    loancount INTEGER NOT NULL,
    penaltycents INTEGER NOT NULL,
    paidcents INTEGER NOT NULL
);
)sql";

constexpr const char* kTriggers =
    "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_insert AFTER INSERT ON tavtrndat BEGIN "
    "UPDATE tavtrntot SET rowcount = rowcount + 1, loancount = loancount + (NEW.penaltyamount IS NOT NULL), "
    "penaltycents = penaltycents + " TAV_CENTS("NEW.penaltyamount") ", "
    "paidcents = paidcents + " TAV_CENTS("NEW.amountpaid") "; END;"
    "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_delete AFTER DELETE ON tavtrndat BEGIN "
    "UPDATE tavtrntot SET rowcount = rowcount - 1, loancount = loancount - (OLD.penaltyamount IS NOT NULL), "
    "penaltycents = penaltycents - " TAV_CENTS("OLD.penaltyamount") ", "
    "paidcents = paidcents - " TAV_CENTS("OLD.amountpaid") "; END;"
    "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_update AFTER UPDATE OF penaltyamount, amountpaid "
    "ON tavtrndat BEGIN "
    "UPDATE tavtrntot SET loancount = loancount - (OLD.penaltyamount IS NOT NULL) "
    "+ (NEW.penaltyamount IS NOT NULL), "
    "penaltycents = penaltycents - " TAV_CENTS("OLD.penaltyamount") " + " TAV_CENTS("NEW.penaltyamount") ", "
    "paidcents = paidcents - " TAV_CENTS("OLD.amountpaid") " + " TAV_CENTS("NEW.amountpaid") "; END;";

constexpr const char* kDropTriggers =
    "DROP TRIGGER IF EXISTS main.tavtrndat_total_insert; DROP TRIGGER IF EXISTS main.tavtrndat_total_delete; "
    "DROP TRIGGER IF EXISTS main.tavtrndat_total_update;";

LoanTotals totalsOf(Statement& query) {
    LoanTotals totals;
    if (!query.step()) return totals;
    totals.rows = query.integer(0);
    totals.count = query.integer(1);
    totals.penalty = text::Money::fromCents(query.integer(2));
    totals.amountPaid = text::Money::fromCents(query.integer(3));
    return totals;
}

void setKept(Database& db, const LoanTotals& totals) {
    db.execute(
        "INSERT OR REPLACE INTO main.tavtrntot (id, rowcount, loancount, penaltycents, paidcents) VALUES (1, "
        "?, ?, ?, ?)",
        {totals.rows, totals.count, totals.penalty.cents(), totals.amountPaid.cents()});
}

}  // namespace

LoanTotals loanTotals(Database& db) {
    Statement query =
        db.prepare("SELECT rowcount, loancount, penaltycents, paidcents FROM main.tavtrntot WHERE id = 1");
    return totalsOf(query);
}

LoanTotals sumLoanTotals(Database& db) {
    Statement query = db.prepare("SELECT count(*), count(penaltyamount), sum(" TAV_CENTS(
        "penaltyamount") "), sum(" TAV_CENTS("amountpaid") ") FROM main.tavtrndat");
    return totalsOf(query);
}

void ensureKeptTotals(Database& db) {
    Statement kept =
        db.prepare("SELECT count(*) FROM main.sqlite_schema WHERE type = 'table' AND name = 'tavtrntot'");
    const bool present = kept.step() && kept.integer(0) > 0;
    if (present) {
        Statement row = db.prepare("SELECT count(*) FROM main.tavtrntot WHERE id = 1");
        if (row.step() && row.integer(0) == 1) {
            db.exec(kTriggers);
            return;
        }
    }
    db.exec(kTotalsTable);
    db.exec(kDropTriggers);
    setKept(db, sumLoanTotals(db));
    db.exec(kTriggers);
}

void suspendKeptTotals(Database& db) { db.exec(kDropTriggers); }

void resumeKeptTotals(Database& db, const LoanTotals& totals) {
    setKept(db, totals);
    db.exec(kTriggers);
}

#undef TAV_CENTS

void keepTotals(Session& session, const LoanTotals& totals) {
    session.totEECount = static_cast<long>(totals.count);
    session.totEECountText = std::to_string(totals.count);
    session.totPenalty = totals.penalty;
    session.totAmtPaid = totals.amountPaid;
    session.grandTotal = totals.grandTotal();
}

}  // namespace tav::store
