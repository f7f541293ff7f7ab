/*
 * Prepares a registered employer and month in the session, writing empdet.txt and opening the loan
 * database in the program folder. Helpers load rows, read the table back, split diskette files at
 * CR LF and list the files a run left under the root.
 */
#include "diskette/diskette_fixture.h"

#include <algorithm>

#include "store/schema.h"
#include "store/session.h"
#include "support/table_rows.h"

namespace tav::diskette {

namespace fs = std::filesystem;

DisketteFixture::DisketteFixture() {
    writeFile(programDir() / "empdet.txt", "1234567897:ACME TRADING:MAIN ST: :555\r\n");
    session.employerNumber = "1234567897";
    session.employerNameText = "ACME TRADING                  ";
    session.applicMonth = "062005";
    session.diskFileName = "ABCD";
    session.programFolderPath = programDir().string();
    db = store::openLoanDatabase(programDir());
}

void DisketteFixture::insert(const std::vector<Row>& rows) {
    // One transaction for all rows, committed only after every insert has run.
    store::Transaction tx(db);
    store::Statement s = db.prepare(
        "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
        "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Row& r : rows) {
        s.bindAll({r.korno, r.surname, r.givenname, r.midinit, r.loantype, r.dategranted, r.loanamount,
                   r.penaltyamount, r.amountpaid, r.remarks});
        // Reset so that the same prepared statement can be bound again for the next row.
        s.step();
        s.reset();
    }
    tx.commit();
}

std::vector<std::vector<std::string>> DisketteFixture::table() {
    return testing::tableRows(db, "SELECT * FROM tavtrndat ORDER BY korno, rowid");
}

// Cuts at each CR LF, so a file ending in CR LF has no empty last line and an empty file gives no
// lines. A tail without CR LF is still returned, after failing the test.
std::vector<std::string> DisketteFixture::lines(const fs::path& file) {
    const std::string bytes = readFile(file);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << file << " has a last line without CR LF";
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::vector<std::string> DisketteFixture::files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() != "tavdata.db")
            out.push_back(fs::relative(e.path(), root).generic_string());
    // Sorted so the listing can be compared whole, whatever order the directory walk returns.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tav::diskette
