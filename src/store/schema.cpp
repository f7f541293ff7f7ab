#include "store/schema.h"

#include "store/history.h"
#include "store/totals.h"

namespace tav::store {

namespace {

// transreptbl is written positionally (insert ... values), so its column order is part of the format.
constexpr const char* kReportTable = R"sql(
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

void createLoanSchema(Database& db) {
    db.exec(createLoanTable());
    db.exec(kReportTable);
    db.exec(kCreateKornoIndex);
    ensureKeptTotals(db);
    ensureHistory(db);
}

Database openLoanDatabase(const std::filesystem::path& programFolder) {
    return openLoanFile(programFolder / kDatabaseFileName);
}

Database openLoanFile(const std::filesystem::path& file) {
    Database db = Database::open(file);
    // Payments typed by a clerk and whole imports must survive a power cut once confirmed. With
    // the rollback journal a commit is only final once the journal's deletion is on disk: EXTRA
    // syncs the folder after it, where FULL leaves that to chance. WAL would do with fewer syncs,
    // but leaves two more files beside the database; one more sync per commit costs a clerk
    // nothing noticeable (bench/README.md has the figures).
    db.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;");
    Transaction tx(db);
    createLoanSchema(db);
    tx.commit();
    return db;
}

}  // namespace tav::store
