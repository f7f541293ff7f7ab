/*
 * Keeps loan control totals in a one-row table, tavtrntot, that triggers on tavtrndat adjust by
 * each inserted, deleted or updated row's own difference. sumLoanTotals recomputes the same
 * figures from the rows. Both paths turn amounts into cents through centsOrZero, so the kept
 * totals and the recomputed ones can match exactly. ensureKeptTotals builds or repairs the table
 * and triggers. suspendKeptTotals and resumeKeptTotals go around a bulk rewrite: drop the
 * triggers, then set the row, then create the triggers again.
 */
#include "store/totals.h"

#include <string>
#include <string_view>

#include "store/cents_sql.h"

namespace tav::store {

namespace {

// A row's amount in whole hundredths, null as nothing; the same rule for every row and the sum.
std::string centsOrZero(std::string_view amount) { return "coalesce(" + centsSql(amount) + ", 0)"; }

// CHECK (id = 1) allows only one row, which is why setKept can overwrite it with INSERT OR REPLACE
// at id 1.
constexpr const char* kTotalsTable = R"sql(
CREATE TABLE IF NOT EXISTS main.tavtrntot (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    rowcount INTEGER NOT NULL,
    loancount INTEGER NOT NULL,
    penaltycents INTEGER NOT NULL,
    paidcents INTEGER NOT NULL
);
)sql";

// Built once and held in a function-local static. The update trigger fires only on changes to
// penaltyamount or amountpaid, so it leaves rowcount alone. It moves loancount by two booleans: a
// penalty going from null to set gives - 0 + 1.
const std::string& triggers() {
    static const std::string sql =
        "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_insert AFTER INSERT ON tavtrndat BEGIN "
        "UPDATE tavtrntot SET rowcount = rowcount + 1, loancount = loancount + (NEW.penaltyamount IS NOT NULL), "
        "penaltycents = penaltycents + " + centsOrZero("NEW.penaltyamount") + ", "
        "paidcents = paidcents + " + centsOrZero("NEW.amountpaid") + "; END;"
        "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_delete AFTER DELETE ON tavtrndat BEGIN "
        "UPDATE tavtrntot SET rowcount = rowcount - 1, loancount = loancount - (OLD.penaltyamount IS NOT NULL), "
        "penaltycents = penaltycents - " + centsOrZero("OLD.penaltyamount") + ", "
        "paidcents = paidcents - " + centsOrZero("OLD.amountpaid") + "; END;"
        "CREATE TRIGGER IF NOT EXISTS main.tavtrndat_total_update AFTER UPDATE OF penaltyamount, amountpaid "
        "ON tavtrndat BEGIN "
        "UPDATE tavtrntot SET loancount = loancount - (OLD.penaltyamount IS NOT NULL) "
        "+ (NEW.penaltyamount IS NOT NULL), "
        "penaltycents = penaltycents - " + centsOrZero("OLD.penaltyamount") + " + " +
        centsOrZero("NEW.penaltyamount") + ", "
        "paidcents = paidcents - " + centsOrZero("OLD.amountpaid") + " + " + centsOrZero("NEW.amountpaid") +
        "; END;";
    return sql;
}

// Whether the three triggers stand and round as centsSql does today: a database written before
// the rule changed has triggers that round otherwise, and its kept totals are computed again.
bool triggersCurrent(Database& db) {
    // Each trigger's stored SQL must contain today's centsSql text for NEW.amountpaid or
    // OLD.amountpaid. The insert trigger holds the NEW form, the delete trigger the OLD form, and
    // the update trigger both. The check passes only when all three are counted.
    Statement query = db.prepare(
        "SELECT count(*) FROM main.sqlite_schema WHERE type = 'trigger' AND name IN "
        "('tavtrndat_total_insert', 'tavtrndat_total_delete', 'tavtrndat_total_update') "
        "AND (instr(sql, ?1) > 0 OR instr(sql, ?2) > 0)");
    query.bind(1, centsSql("NEW.amountpaid")).bind(2, centsSql("OLD.amountpaid"));
    // A failed step counts as outdated, which makes the caller rebuild.
    return query.step() && query.integer(0) == 3;
}

// CREATE TRIGGER IF NOT EXISTS would keep a trigger with outdated rounding, so the triggers are
// dropped before being created again.
constexpr const char* kDropTriggers =
    "DROP TRIGGER IF EXISTS main.tavtrndat_total_insert; DROP TRIGGER IF EXISTS main.tavtrndat_total_delete; "
    "DROP TRIGGER IF EXISTS main.tavtrndat_total_update;";

LoanTotals totalsOf(Statement& query) {
    LoanTotals totals;
    // With no row to read, the result is the default, all-zero LoanTotals.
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
    KeptStatement query =
        db.kept("SELECT rowcount, loancount, penaltycents, paidcents FROM main.tavtrntot WHERE id = 1");
    return totalsOf(*query);
}

LoanTotals sumLoanTotals(Database& db) {
    Statement query = db.prepare("SELECT count(*), count(penaltyamount), sum(" + centsOrZero("penaltyamount") +
                                 "), sum(" + centsOrZero("amountpaid") + ") FROM main.tavtrndat");
    return totalsOf(query);
}

void ensureKeptTotals(Database& db) {
    Statement kept =
        db.prepare("SELECT count(*) FROM main.sqlite_schema WHERE type = 'table' AND name = 'tavtrntot'");
    // The table is looked up in sqlite_schema, so a database without it is rebuilt rather than
    // failing on the SELECT.
    const bool present = kept.step() && kept.integer(0) > 0;
    if (present) {
        Statement row = db.prepare("SELECT count(*) FROM main.tavtrntot WHERE id = 1");
        // The early return needs all three: the table, its single row, and current triggers.
        // Otherwise everything below runs.
        if (row.step() && row.integer(0) == 1 && triggersCurrent(db)) return;
    }
    // IF NOT EXISTS keeps an existing table; its row is replaced by setKept below.
    db.exec(kTotalsTable);
    db.exec(kDropTriggers);
    // The rows are summed while no triggers exist, and the row is written before the triggers come
    // back. setKept writes only tavtrntot, so no trigger would count it anyway.
    setKept(db, sumLoanTotals(db));
    db.exec(triggers());
}

void suspendKeptTotals(Database& db) { db.exec(kDropTriggers); }

// The caller supplies the totals, for example ones it already knows for the replaced rows. Nothing
// is summed here.
void resumeKeptTotals(Database& db, const LoanTotals& totals) {
    setKept(db, totals);
    db.exec(triggers());
}

void keepTotals(Session& session, const LoanTotals& totals) {
    // The count is narrowed to long for the session, and its decimal text is kept alongside it.
    session.totEECount = static_cast<long>(totals.count);
    session.totEECountText = std::to_string(totals.count);
    session.totPenalty = totals.penalty;
    session.totAmtPaid = totals.amountPaid;
    session.grandTotal = totals.grandTotal();
}

}  // namespace tav::store
