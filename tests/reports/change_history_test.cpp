/*
 * Drives Report Generation's Change History option from end to end. The fixture records changes
 * straight into the loan database and answers the month prompt. The report is then read back as
 * text lines to check which changes appear and how their values are worded. A month with no
 * recorded change gives a message instead of a report.
 */
#include "reports/change_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/report_lines.h"
#include "store/history.h"
#include "store/schema.h"

namespace tav::reports {
namespace {

using forms::key::Return;

class ChangeHistoryReport : public testing::ReportMenuFixture {
  protected:
    // Each call opens the database again and records the change under user clerk2 with one fixed
    // timestamp. Every report row therefore shows the same date, time and user, and only `month`
    // decides which report takes the change.
    void record(const std::string& month, store::ChangeKind kind, const store::LoanRef& loan,
                const std::vector<store::FieldChange>& fields) {
        store::Database db = store::openLoanDatabase(programDir());
        store::recordChange(db, {"clerk2", month, {2026, 12, 7, 9, 5, 0}}, kind, loan, fields);
    }

    // The third option and Return start the report. The month prompt and the report or message
    // appear during this call, so the test must queue its expectations before calling it.
    void chooseChangeHistory(app::FileMaintenanceMenu& menu) {
        menu.click(menu.thirdOption);
        menu.pressKey(Return);
    }
};

// Report Generation's Change History shows the month's changes only, in the clerk's words:
// amounts with separators, the KOR number printed, a value added or removed beside an empty one.
TEST_F(ChangeHistoryReport, ShowsTheMonthsChangesInTheClerksWords) {
    const store::LoanRef reyes{"0000000013", "S", "02/02/02", "REYES, JUAN P"};
    // An import has no loan, so its rows leave KOR number, name and loan empty. Its three fields
    // give three rows.
    record("062005", store::ChangeKind::Imported, {},
           {{"file", "", "BILL0506.TXT"}, {"rows", "0", "4"}, {"total", "0.00", "3134.70"}});
    record("062005", store::ChangeKind::Updated, reyes, {{"amountpaid", "600.00", "1600.50"}});
    // This change is recorded under 052005, so the June report must leave it out. June then has
    // the three import rows plus the update: 4 rows.
    record("052005", store::ChangeKind::Deleted, reyes, {{"surname", "REYES", ""}});
    auto& menu = openReportMenu();
    thenMonth("062005");
    ui.expectReport("Change History");
    chooseChangeHistory(menu);
    ui.verifyDone();

    ASSERT_EQ(ui.reports().size(), 1u);
    const forms::ReportDocument& doc = ui.reports()[0];
    const std::vector<std::string> lines = testing::pageLines(doc);
    for (const char* line : {
             "Date and Time | User | Change | KOR Number | Employee Name | Loan | Field | Old Value | New Value",
             "2026-12-07 09:05:00 | clerk2 | Imported |  |  |  | File |  | BILL0506.TXT",
             "2026-12-07 09:05:00 | clerk2 | Imported |  |  |  | Rows | 0 | 4",
             "2026-12-07 09:05:00 | clerk2 | Imported |  |  |  | Total | 0.00 | 3,134.70",
             "2026-12-07 09:05:00 | clerk2 | Updated | 00-0000001-3 | REYES, JUAN P | S 02/02/02 | Amount Paid | "
             "600.00 | 1,600.50",
             "TOTAL NO. OF CHANGES =  | 4",
         }) {
        // Streaming the expected line names whichever one is missing.
        EXPECT_TRUE(testing::hasLine(lines, line)) << line;
    }
    EXPECT_EQ(doc.data.rowCount(), 4u) << "May's delete is not June's";
    // The month typed as 062005 appears in the title as 06-2005.
    EXPECT_NE(doc.title.find("BILLING MONTH : 06-2005"), std::string::npos) << doc.title;
    EXPECT_EQ(doc.saveName, session.diskFileName + " Change History");
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(ChangeHistoryReport, AMonthWithoutChangesSaysSo) {
    // The only change belongs to May, so June finds nothing and no report is produced.
    record("052005", store::ChangeKind::Deleted, {"0000000013", "S", "02/02/02", "REYES"}, {{"surname", "REYES", ""}});
    auto& menu = openReportMenu();
    thenMonth("062005");
    ui.expectMsg("No change is recorded for this month.", forms::Buttons::OK, forms::Icon::Information,
                 "Change History");
    chooseChangeHistory(menu);
    ui.verifyDone();
    EXPECT_TRUE(ui.reports().empty());
}

}  // namespace
}  // namespace tav::reports
