/*
 * Gives each billing test a program folder holding a registered employer record, plus helpers to
 * read test data files, seed the loan table with two rows and read every row back. Each helper
 * that touches the table opens its own connection to the program folder's loan database, so its
 * changes are visible to the code under test.
 */
#include "billing/billing_fixture.h"

#include "store/database.h"
#include "store/schema.h"
#include "support/table_rows.h"

namespace tav::billing {

BillingFixture::BillingFixture() {
    // Registered number, name, a 30-blank address, a one-blank city and an empty last field,
    // ending in CRLF.
    writeFile(programDir() / "empdet.txt",
              std::string(kRegistered) + ":ACME TRADING:" + std::string(30, ' ') + ": :\r\n");
}

std::string BillingFixture::fixture(const std::string& name) {
    return readFile(std::filesystem::path(TAV_TEST_DATA) / name);
}

void BillingFixture::seedOldRows() {
    store::Database db = store::openLoanDatabase(programDir());
    const char* sql =
        "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
        "penaltyamount, amountpaid, remarks, dateremark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // One row with every column filled, and one with "0" for the grant date and null remarks and
    // remark date.
    db.execute(sql, {"9999999999", "OLD", "ROW", "Z", "S", "01/01/03", 100.0, 1.5, 2.25, "T", "02/02/2003"});
    db.execute(sql, {"8888888888", "OLDER", "ROW", "", "C", "0", 50.0, 0.0, 0.0, nullptr, nullptr});
}

std::vector<std::vector<std::string>> BillingFixture::rows() {
    store::Database db = store::openLoanDatabase(programDir());
    // Ordering by rowid returns rows in insertion order.
    return testing::tableRows(db, "SELECT * FROM tavtrndat ORDER BY rowid");
}

std::set<std::string> BillingFixture::namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Lists only the folder's direct entries, not its subfolders.
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace tav::billing
