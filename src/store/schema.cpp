#include "store/schema.h"

namespace tav::store {

namespace {

// transreptbl is written positionally (insert ... values), so its column order is part of the format.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS tavtrndat (
    korno TEXT,
    surname TEXT,
    givenname TEXT,
    midinit TEXT,
    loantype TEXT,
    dategranted TEXT,
    loanamount REAL,
    penaltyamount REAL,
    amountpaid REAL,
    remarks TEXT,
    dateremark TEXT
);
CREATE TABLE IF NOT EXISTS transreptbl (
    eridnum TEXT,
    applicmon TEXT,
    sbrno TEXT,
    filname TEXT,
    totrec INTEGER,
    totamtpd REAL,
    datepd TEXT,
    prinstat INTEGER
);
)sql";

}  // namespace

Database openLoanDatabase(const std::filesystem::path& programFolder) {
    Database db = Database::open(programFolder / kDatabaseFileName);
    // Payments typed by a clerk and whole imports must survive a power cut once confirmed; the
    // rows are few, so the rollback journal with full syncing costs nothing anyone would notice.
    db.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    Transaction tx(db);
    db.exec(kSchema);
    db.exec(kCreateKornoIndex);
    tx.commit();
    return db;
}

}  // namespace tav::store
