/*
 * Checks that the loan table's kept totals, read by store::loanTotals, always equal a full recount
 * by store::sumLoanTotals. The first test runs a list of changes in order on one database, so each
 * case starts from the table the case before left behind. After each change it compares the two
 * sums and also reads the totals from a second connection. The second test builds a table by hand
 * without kept totals and checks that the first opening computes them from the rows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "billing/kept_tables.h"
#include "store/schema.h"
#include "store/totals.h"
#include "update/loan_changes.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using store::LoanTotals;
using text::Money;

// Base set-up runs first; then the registered employer's billing file is written to the diskette
// folder as BILL0406.TXT, which the import cases read.
class KeptTotalsTest : public BillingFixture {
  protected:
    void SetUp() override {
        BillingFixture::SetUp();
        writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    }
    // Each call builds a new KeptTables, but every one points at the same kept-tables folder, so a
    // copy kept by one call is found by the next.
    KeptTables keep() const { return {keptTablesFolder(programDir()), clock.now()}; }
    fs::path billingFile() const { return disketteDir() / "BILL0406.TXT"; }
};

// Only the member number, loan type, penalty and amount paid vary; the name, the date "01/02/26"
// and the loan amount of 100000 cents (1000.00) stay fixed.
update::NewLoan newLoan(const char* korno, const char* type, std::int64_t penalty, std::int64_t paid) {
    return {korno,
            "ANA",
            "B",
            "CRUZ",
            type,
            "01/02/26",
            Money::fromCents(100000),
            Money::fromCents(penalty),
            Money::fromCents(paid),
            "",
            ""};
}

// Penalty and amount paid are given in cents, as in newLoan; the two text fields are fixed.
update::Payment payment(std::int64_t penalty, std::int64_t paid) {
    return {Money::fromCents(penalty), Money::fromCents(paid), "H", "03/04/26"};
}

// Every way the screens, the import and the restore change the loan table, one after another
// on the same table; after each the kept totals must equal a full sum over the rows.
TEST_F(KeptTotalsTest, KeptTotalsFollowEveryChangeToTheCent) {
    using Db = store::Database;
    // added is the key of the row that "add a row" inserts, so the update cases further down aim
    // at a row that exists by then.
    const update::LoanKey first{"0102030405", "S", "04/03/15"};
    const update::LoanKey added{"0990000018", "S", "01/02/26"};
    struct Case {
        const char* what;
        std::function<void(Db&)> change;
    };
    // The order matters: the refused duplicate reuses the key of "add a row", the second delete
    // finds its row already gone, and the restore needs the copy kept by the import just before
    // it.
    const Case cases[] = {
        {"import into an empty table",
         [&](Db& db) {
             // A failed ASSERT here leaves only the lambda, but the failure is still recorded for
             // the test.
             ASSERT_EQ(importLoanFile(db, billingFile(), store::ChooserMode::CopyBilling, kRegistered).kind,
                       ImportResult::Kind::Done);
         }},
        {"add a row", [](Db& db) { update::addLoan(db, newLoan("0990000018", "S", 1234, 56789)); }},
        {"add a second loan of the member",
         [](Db& db) { update::addLoan(db, newLoan("0990000018", "C", 1, 2)); }},
        {"refused duplicate add", [](Db& db) { update::addLoan(db, newLoan("0990000018", "S", 999, 999)); }},
        {"update an imported row", [&](Db& db) { update::updateLoan(db, first, payment(2575, 1000001)); }},
        {"update to zero", [&](Db& db) { update::updateLoan(db, added, payment(0, 0)); }},
        {"update to negative amounts", [&](Db& db) { update::updateLoan(db, added, payment(-5, -150075)); }},
        {"update of a row that is not there",
         [](Db& db) {
             // No row has this key, so the totals must stay as the previous case left them.
             update::updateLoan(db, {"0000000000", "S", "01/01/01"}, payment(1, 1));
         }},
        {"update of columns outside the totals",
         [](Db& db) { db.execute("UPDATE tavtrndat SET surname = 'X', korno = korno"); }},
        {"penalty set to null and back",
         [](Db& db) {
             db.execute("UPDATE tavtrndat SET penaltyamount = NULL WHERE korno = ?", {"0203040506"});
             // 0.105 is not a whole number of cents, so the kept totals and the full sum must
             // round it the same way to stay equal.
             db.execute("UPDATE tavtrndat SET penaltyamount = 0.105 WHERE korno = ?", {"0304050607"});
         }},
        {"delete a row", [&](Db& db) { update::deleteLoan(db, first); }},
        {"delete a row that is not there", [&](Db& db) { update::deleteLoan(db, first); }},
        {"a change rolled back",
         [](Db& db) {
             // tx goes out of scope without a commit; by the case's name the delete is undone, and
             // the totals must still match the rows that remain.
             store::Transaction tx(db);
             db.execute("DELETE FROM tavtrndat");
         }},
        {"import over a full table, keeping a copy",
         [&](Db& db) {
             ASSERT_EQ(
                 importLoanFile(db, billingFile(), store::ChooserMode::CopyBilling, kRegistered, keep()).kind,
                 ImportResult::Kind::Done);
             // The added row makes the table differ from the kept copy, so the restore that
             // follows really changes the totals.
             update::addLoan(db, newLoan("0990000018", "S", 7, 8));
         }},
        {"restore of the kept copy",
         [&](Db& db) {
             // kept.back() is the last entry in the order listKeptTables returns.
             const std::vector<fs::path> kept = listKeptTables(keep().folder);
             ASSERT_FALSE(kept.empty());
             ASSERT_EQ(restoreKeptTable(db, kept.back(), keep()).kind, ImportResult::Kind::Done);
         }},
        {"delete every row", [](Db& db) { db.execute("DELETE FROM tavtrndat"); }},
    };
    store::Database db = store::openLoanDatabase(programDir());
    // Holds the totals after each case, so after the loop it has the totals left by "delete every
    // row".
    LoanTotals previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(db);
        const LoanTotals kept = store::loanTotals(db);
        EXPECT_EQ(kept, store::sumLoanTotals(db));
        // A fresh connection reads the same committed figures.
        store::Database again = store::openLoanDatabase(programDir());
        EXPECT_EQ(store::loanTotals(again), kept);
        previous = kept;
    }
    // With every row deleted, the kept totals must equal a default-constructed LoanTotals.
    EXPECT_EQ(previous, LoanTotals{});
}

// A database from before the kept totals gets them on its first opening, computed from its rows,
// and they follow changes from then on.
TEST_F(KeptTotalsTest, AnOlderDatabaseGetsItsTotalsOnOpening) {
    {
        // Database::open with exec creates the table with no kept totals; the block closes this
        // connection before the loan database is opened.
        store::Database old = store::Database::open(programDir() / store::kDatabaseFileName);
        old.exec(
            "CREATE TABLE tavtrndat (korno TEXT, surname TEXT, givenname TEXT, midinit TEXT, loantype TEXT, "
            "dategranted TEXT, loanamount REAL, penaltyamount REAL, amountpaid REAL, remarks TEXT, "
            "dateremark TEXT);"
            "INSERT INTO tavtrndat (korno, penaltyamount, amountpaid) VALUES ('0102030405', 1.25, 100.10),"
            "('0203040506', NULL, 0.07), ('0304050607', 0.1, -0.2);");
    }
    store::Database db = store::openLoanDatabase(programDir());
    const LoanTotals totals = store::loanTotals(db);
    // Three rows, but only two of them are counted.
    EXPECT_EQ(totals.count, 2);
    EXPECT_EQ(totals.rows, 3);
    // 1.25 + 0.1 = 1.35 gives 135 cents; the NULL penalty adds nothing.
    EXPECT_EQ(totals.penalty.cents(), 135);
    // 100.10 + 0.07 - 0.20 = 99.97 gives 9997 cents; the negative payment is subtracted.
    EXPECT_EQ(totals.amountPaid.cents(), 9997);
    db.execute("DELETE FROM tavtrndat WHERE korno = '0102030405'");
    EXPECT_EQ(store::loanTotals(db), store::sumLoanTotals(db));
    // After the first row is deleted, one counted row is left.
    EXPECT_EQ(store::loanTotals(db).count, 1);
}

}  // namespace
}  // namespace tav::billing
