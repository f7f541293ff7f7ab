#include "billing/billing_fixture.h"

#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "text/mask.h"

namespace tav::billing {

BillingFixture::BillingFixture() {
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
    db.execute(sql, {"9999999999", "OLD", "ROW", "Z", "S", "01/01/03", 100.0, 1.5, 2.25, "T", "02/02/2003"});
    db.execute(sql, {"8888888888", "OLDER", "ROW", "", "C", "0", 50.0, 0.0, 0.0, nullptr, nullptr});
}

std::vector<std::vector<std::string>> BillingFixture::rows() {
    store::Database db = store::openLoanDatabase(programDir());
    store::Recordset rs = store::Recordset::open(db, "SELECT * FROM tavtrndat ORDER BY rowid");
    std::vector<std::vector<std::string>> out;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> row;
        for (const std::string& column : rs.columnNames()) {
            const store::Value& v = rs.field(column);
            row.push_back(v.isNull() ? "<null>" : v.isText() ? v.asText() : text::plainNumber(v.asDouble()));
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace tav::billing
