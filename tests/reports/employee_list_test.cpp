#include "reports/employee_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/report_lines.h"
#include "store/schema.h"
#include "text/strings.h"

namespace tav::reports {
namespace {

using testing::hasLine;
using testing::pageLines;

std::vector<std::string> titleLines(const std::string& title) { return text::split(title, '\r'); }

struct TitleCase {
    const char* what;
    std::string erName;  // as the employer values hold it: 30 characters
    std::size_t blanksBefore;
    std::size_t blanksAfter;
};

TEST(EmployeeListTitle, BlanksFollowTheLengthOfTheTrimmedName) {
    const TitleCase cases[] = {
        {"30 characters", "ACME TRADING CORPORATION OF PH", 50, 35},
        {"4 characters", text::leftJustify("ACME", 30), 76, 61},
        {"4 characters with blanks before", text::leftJustify("  ACME", 30), 76, 61},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines =
            titleLines(employeeListTitle(c.erName, "1234567897", "062005", {2005, 7, 4}));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], text::trim(c.erName) + std::string(c.blanksBefore, ' ') + "TAV DISKETTE" +
                                std::string(c.blanksAfter, ' ') + "07/04/2005");
        EXPECT_EQ(lines[1], "KOR-TAV V .02" + std::string(46, ' ') + "DETAILED LISTING OF EMPLOYEES' LOANS");
        EXPECT_EQ(lines[2], ".\t" + std::string(88, ' ') + "EMPLOYER NO : 12-3456789-7");
        EXPECT_EQ(lines[3], ".\t" + std::string(90, ' ') + "BILLING MONTH : 06-2005");
    }
}

class EmployeeList : public testing::ReportMenuFixture {
  protected:
    forms::ReportDocument listing() {
        store::Database db = store::openLoanDatabase(programDir());
        return employeeListReport("TITLE", employeeListing(db));
    }
};

// Entered out of order: the listing goes by KOR number.
TEST_F(EmployeeList, RowsInKorOrderWithBothNameFormsAndTheFooterCountAndTotal) {
    addLoan("2234567890", "SURNAME", "GIVEN", "", 0.0, 200.0, "T");
    addLoan("1234567897", " SURNAME ", "GIVEN ", "M", 5.0, 100.0, "H");
    forms::ReportDocument doc = listing();
    EXPECT_EQ(doc.caption, "Employee List");
    std::vector<std::string> lines = pageLines(doc);

    const std::vector<std::string> expected = {
        "TITLE",
        "KOR Number | Employee Name | Loan Type | Loan Date | Loan Amount | Penalty Amount | Total | Remarks",
        "12-3456789-7 | SURNAME, GIVEN M. | S | 01/15/05 | 25,000.60 | 5.00 | 100.00 | H",
        "22-3456789-0 | SURNAME, GIVEN . | S | 01/15/05 | 25,000.60 | 0.00 | 200.00 | T",
        "TOTAL NO. OF RECORDS =  | 2 | TOTAL AMOUNT PAID =  | 305.00",
        "Page 1 of 1",
    };
    EXPECT_EQ(lines, expected);
}

// Nulls as a hand-edited or partly imported table may hold them: the name keeps its other
// parts, an unknown amount shows nothing and adds nothing, and the sum is exact to the cent.
TEST_F(EmployeeList, NullPartsAndAmountsAndAnExactSum) {
    addLoan("1000000001", "SANTOS", nullptr, nullptr, nullptr, 0.1);
    addLoan("1000000002", nullptr, "ANA", "B", 0.2, nullptr);
    for (int i = 0; i < 48; ++i) addLoan("1000000003", "REYES", "LUZ", "C", 0.07, 0.01);
    forms::ReportDocument doc = listing();
    EXPECT_EQ(doc.data.rowCount(), 50u);
    EXPECT_EQ(doc.data.value(0, "empeename"), "SANTOS,  .");
    EXPECT_EQ(doc.data.value(0, "penamt"), "");
    EXPECT_EQ(doc.data.value(1, "empeename"), ", ANA B.");
    EXPECT_EQ(doc.data.value(1, "pdamt"), "");
    forms::ReportLayout layout(doc);
    std::vector<std::string> last = pageLines(doc, layout.pageCount());
    EXPECT_TRUE(hasLine(last, "TOTAL NO. OF RECORDS =  | 50 | TOTAL AMOUNT PAID =  | 4.14")) << last.back();
}

// 100 rows take three pages (44 under the heading, 48 on the next, 8 on the last): each page's
// footer says which page of how many, and whose listing for which month; the heading lines and the
// totals stand once.
TEST_F(EmployeeList, EveryPageFooterNamesThePageTheEmployerAndTheMonth) {
    for (int i = 0; i < 100; ++i) addLoan("1000000001", "REYES", "LUZ", "C", 0.0, 1.0);
    store::Database db = store::openLoanDatabase(programDir());
    const forms::ReportDocument doc =
        employeeListReport(employeeListTitle("ACME TRADING", "1234567897", "062005", {2005, 7, 4}),
                           employeeListing(db), "1234567897", "062005");
    ASSERT_EQ(forms::ReportLayout(doc).pageCount(), 3);
    const std::string owner = "EMPLOYER NO : 12-3456789-7    BILLING MONTH : 06-2005";
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::vector<std::string> lines = pageLines(doc, page);
        EXPECT_EQ(lines.back(), owner + " | Page " + std::to_string(page) + " of 3");
        const bool heading = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("DETAILED LISTING OF EMPLOYEES' LOANS") != std::string::npos;
        });
        EXPECT_EQ(heading, page == 1);
        const bool totals = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("TOTAL NO. OF RECORDS", 0) == 0;
        });
        EXPECT_EQ(totals, page == 3);
    }
}

// The listing read a page at a time gives every page the rows of the listing read whole, in
// whatever order the pages are turned to: onward from the page before, back, and by jumps. Rows
// without a KOR number (sorted first, compared as nothing; more than the first page holds) and numbers shared by several loans
// stand across page ends.
TEST_F(EmployeeList, PagesReadAPageAtATimeHoldTheRowsOfTheWholeListing) {
    {
        store::Database db = store::openLoanDatabase(programDir());
        store::Transaction tx(db);
        for (int i = 0; i < 230; ++i) {
            const store::Value korno = i % 2 == 0 && i < 120 ? store::Value() : store::Value(std::to_string(1000000000 + (i * 37) % 90));
            db.execute("INSERT INTO tavtrndat (korno, surname, givenname, penaltyamount, amountpaid) VALUES (?, ?, 'G', ?, ?)",
                       {korno, "NAME" + std::to_string(i), i % 5 == 0 ? store::Value() : store::Value(i * 0.5),
                        store::Value(i * 1.25)});
        }
        tx.commit();
    }
    store::Database held = store::openLoanDatabase(programDir());
    const forms::ReportDocument whole = employeeListReport("TITLE", employeeListing(held), "1234567897", "062005");
    const forms::ReportDocument paged =
        employeeListReport("TITLE", pagedEmployeeListing(store::openLoanDatabase(programDir())), "1234567897", "062005");
    const int pages = forms::ReportLayout(paged).pageCount();
    ASSERT_GE(pages, 5);
    ASSERT_EQ(paged.values.at("reccount"), "230");
    EXPECT_EQ(paged.values.at("totamt"), whole.values.at("totamt"));
    for (int page : {1, 2, 3, 5, 4, pages, 1, pages, 2}) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(pageLines(paged, page), pageLines(whole, page));
    }
}

}  // namespace
}  // namespace tav::reports
