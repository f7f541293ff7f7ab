#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qt/pdf_text.h"
#include "qt/report_painter.h"
#include "reports/employee_list.h"
#include "store/database.h"
#include "store/schema.h"

namespace tav::qt {
namespace {

// 5,000 loans in the shapes a month holds: KOR numbers out of order and shared by several loans
// (ties keep their order of entry), names with an enye, no middle initial, missing amounts, both
// remarks. The same rows every run.
void fillMonth(store::Database& db) {
    store::Transaction tx(db);
    store::Statement insert = db.prepare(
        "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
        "penaltyamount, amountpaid, remarks, dateremark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000u;
    };
    const char* surnames[] = {"DELA CRUZ", "PE\xC3\x91" "A", "SANTOS", "O'NEIL", "REYES-LIM"};
    for (int i = 0; i < 5000; ++i) {
        char korno[16];
        std::snprintf(korno, sizeof korno, "%010u", next() % 3700u * 2711u);
        const std::string surname = std::string(surnames[i % 5]) + std::to_string(i);
        insert.bind(1, korno).bind(2, surname).bind(3, i % 7 == 0 ? " JUAN " : "MARIA");
        if (i % 11 == 0)
            insert.bind(4, nullptr);
        else
            insert.bind(4, std::string(1, static_cast<char>('A' + i % 26)));
        insert.bind(5, i % 3 == 0 ? "S" : "C").bind(6, "0" + std::to_string(1 + i % 9) + "/15/05");
        if (i % 13 == 0)
            insert.bind(7, nullptr);
        else
            insert.bind(7, static_cast<double>(next()) * 10.0 + 0.25);
        if (i % 17 == 0)
            insert.bind(8, nullptr);
        else
            insert.bind(8, static_cast<double>(next() % 5000) / 100.0);
        insert.bind(9, static_cast<double>(next()) / 100.0);
        insert.bind(10, i % 19 == 0 ? "H" : i % 23 == 0 ? "T" : "").bind(11, i % 19 == 0 ? "02/01/05" : "");
        insert.step();
        insert.reset();
    }
    tx.commit();
}

// The text of each page of a PDF, as pdftotext lays it out.
std::vector<std::string> pageTexts(const QString& pdf) {
    std::vector<std::string> pages;
    std::stringstream all(runTool("pdftotext", {"-layout", pdf, "-"}).toStdString());
    std::string page;
    while (std::getline(all, page, '\f')) pages.push_back(page);
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

// FNV-1a: the same digest on every machine, unlike std::hash.
std::string digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

constexpr const char* kExpected = TAV_TEST_DATA "/listing-5000-pages.txt";

// The listing exported as the Employee File option exports it must read page for page as the
// listing did when all its rows were read before its first page was drawn: each page's text is
// kept in tests/data as its digest (written from that listing). A page that differs fails with
// its number and text.
TEST(ListingPages, EveryPageOfA5000RowListingReadsAsItAlwaysHas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    {
        store::Database db = store::openLoanDatabase(folder);
        fillMonth(db);
    }
    reports::EmployeeList list =
        reports::employeeList(folder, "ACME TRADING", "1234567897", "062005", {2005, 7, 4});
    ASSERT_EQ(list.kind, reports::EmployeeList::Kind::Ready) << list.message;
    ASSERT_EQ(list.rows, 5000u);
    const QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(list.document, pdf);
    const std::vector<std::string> pages = pageTexts(pdf);

    if (std::getenv("TAV_WRITE_LISTING_PAGES") != nullptr) {
        std::ofstream out(kExpected);
        for (std::size_t i = 0; i < pages.size(); ++i) out << "page " << i + 1 << ' ' << digest(pages[i]) << '\n';
    }
    std::ifstream in(kExpected);
    ASSERT_TRUE(in) << kExpected;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    ASSERT_EQ(pages.size(), expected.size());
    ASSERT_GT(pages.size(), 100u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ("page " + std::to_string(i + 1) + ' ' + digest(pages[i]), expected[i]) << pages[i];
}

}  // namespace
}  // namespace tav::qt
