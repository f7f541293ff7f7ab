/*
 * Tests Report Generation's Employee File option. It shows the employee listing under the
 * employer's heading and reports an empty table or an unreadable database by message. In each case
 * the menu stays open afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/report_lines.h"
#include "store/schema.h"
#include "text/strings.h"

namespace tav::reports {
namespace {

using forms::key::Return;

class PrintRemRep : public testing::ReportMenuFixture {
  protected:
    // The first option and Return start the listing. Any prompts it raises must be queued before
    // this call.
    void chooseEmployeeFile(app::FileMaintenanceMenu& menu) {
        menu.click(menu.firstOption);
        menu.pressKey(Return);
    }
};

TEST_F(PrintRemRep, EmployeeFileShowsTheListingUnderTheEmployersHeadingAndTheMenuStaysOpen) {
    addLoan("1234567897", "SURNAME", "GIVEN", "M", 5.0, 100.0, "H");
    addLoan("2234567890", "SURNAME", "GIVEN", "", 0.0, 200.0);
    auto& menu = openReportMenu();
    thenMonth("062005");
    ui.expectReport("Employee List");
    chooseEmployeeFile(menu);
    ui.verifyDone();

    ASSERT_EQ(ui.reports().size(), 1u);
    const forms::ReportDocument& doc = ui.reports()[0];
    std::vector<std::string> title = text::split(doc.title, '\r');
    ASSERT_EQ(title.size(), 4u);
    // The blanks before TAV DISKETTE are 80 minus the name's length: ACME TRADING has 12
    // characters, giving 68.
    EXPECT_EQ(title[0],
              "ACME TRADING" + std::string(68, ' ') + "TAV DISKETTE" + std::string(53, ' ') + "12/07/2026");
    EXPECT_TRUE(title[2].ends_with("EMPLOYER NO : 12-3456789-7")) << title[2];
    EXPECT_TRUE(title[3].ends_with("BILLING MONTH : 06-2005")) << title[3];
    std::vector<std::string> lines = testing::pageLines(doc);
    // The total adds penalty and paid across the rows: 5 + 100 + 0 + 200 = 305.00.
    EXPECT_TRUE(testing::hasLine(lines, "TOTAL NO. OF RECORDS =  | 2 | TOTAL AMOUNT PAID =  | 305.00"));

    EXPECT_EQ(doc.saveFolder, programDir().string()) << "saved beside the month's files";
    EXPECT_EQ(doc.saveName, session.diskFileName + " Employee List");
    // prevopt records the option last run.
    EXPECT_EQ(session.prevopt, "Employee File");
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(PrintRemRep, AnEmptyTableIsNothingToPrint) {
    // The month is set in advance, so no month prompt is expected.
    session.applicMonth = "062005";
    auto& menu = openReportMenu();
    ui.expectMsg("There is nothing to print, \rthe dabase is empty.)");
    chooseEmployeeFile(menu);
    ui.verifyDone();
    EXPECT_TRUE(ui.reports().empty());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(PrintRemRep, ADatabaseThatCannotBeReadGivesTheErrorWithItsReason) {
    session.applicMonth = "062005";
    // 4096 bytes of 'x' make the database unreadable. The test opens it first to capture the exact
    // error text, which the message must carry after a \r.
    writeFile(programDir() / store::kDatabaseFileName, std::string(4096, 'x'));
    std::string reason;
    try {
        store::openLoanDatabase(programDir());
    } catch (const store::DbError& e) {
        reason = e.what();
    }
    ASSERT_FALSE(reason.empty());
    auto& menu = openReportMenu();
    ui.expectMsg("Error printing employee details.\r" + reason, forms::Buttons::OK, forms::Icon::None,
                 "Employee Details Report");
    chooseEmployeeFile(menu);
    ui.verifyDone();
    EXPECT_TRUE(ui.reports().empty());
    EXPECT_TRUE(menu.isVisible());
}

}  // namespace
}  // namespace tav::reports
