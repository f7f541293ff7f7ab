#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "qt/pdf_text.h"
#include "qt/report_painter.h"
#include "reports/employee_list.h"
#include "reports/transmittal.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/session.h"

namespace tav::qt {
namespace {

// 100 members: page 1 holds 45 rows under the heading, page 2 the next 49, page 3 the last 6
// and the footer.
TEST(ReportsPdf, TheListingKeepsItsHeadingOnPageOneAndItsTotalsOnTheLast) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    store::Database db = store::openLoanDatabase(dir.path().toStdString());
    {
        store::Transaction tx(db);
        for (int i = 1; i <= 100; ++i) {
            char korno[16];
            char surname[16];
            std::snprintf(korno, sizeof korno, "10000000%02d", i % 100);
            std::snprintf(surname, sizeof surname, "MEMBER%03d", i);
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {i == 100 ? "9999999999" : korno, surname, "GIVEN", i == 2 ? "" : "M", "S", "01/15/05",
                 25000.6, i == 1 ? 5.0 : 0.0, i * 10.0, i == 1 ? "H" : ""});
        }
        tx.commit();
    }
    forms::ReportDocument doc = reports::employeeListReport(
        reports::employeeListTitle("ACME TRADING", "1234567897", "062005", {2005, 7, 4}),
        reports::employeeListing(db));
    QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(doc, pdf);

    QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    expectPageTexts(
        pdf,
        {
            {1,
             {"ACME TRADING", "TAV DISKETTE", "07/04/2005", "KOR-TAV V .02",
              "DETAILED LISTING OF EMPLOYEES' LOANS", "EMPLOYER NO : 12-3456789-7", "BILLING MONTH : 06-2005",
              "KOR Number", "Employee Name", "Remarks", "10-0000000-1", "MEMBER001, GIVEN M.", "25,000.60",
              "5.00", "MEMBER002, GIVEN .", "MEMBER044, GIVEN M.", "440.00", "Page 1 of 3"},
             {"MEMBER045", "TOTAL NO. OF RECORDS"}},
            {2,
             {"KOR Number", "Employee Name", "MEMBER045, GIVEN M.", "MEMBER092, GIVEN M.", "920.00",
              "Page 2 of 3"},
             {"ACME TRADING", "EMPLOYER NO", "MEMBER044,", "MEMBER093", "TOTAL NO. OF RECORDS"}},
            {3,
             {"KOR Number", "MEMBER093, GIVEN M.", "99-9999999-9", "MEMBER100, GIVEN M.", "1,000.00",
              "TOTAL NO. OF RECORDS =", "100", "TOTAL AMOUNT PAID =", "50,505.00", "Page 3 of 3"},
             {"ACME TRADING", "MEMBER092"}},
        });
    QString last = pdfPageText(pdf, 3);
    EXPECT_TRUE(last.contains(
        QRegularExpression("TOTAL NO\\. OF RECORDS =\\s+100\\s+TOTAL AMOUNT PAID =\\s+50,505\\.00")))
        << last.toStdString();
}

TEST(ReportsPdf, TheTransmittalListShowsTheRecordedSubmissionOnOnePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    store::Database db = store::openLoanDatabase(dir.path().toStdString());
    store::Session s;
    s.employerNumber = "1234567890";
    s.employerNameText = "ABCD TRADING";
    s.employerAddressText = reports::titleCaseAddress("12 main   street");
    s.employerAddress2Text = reports::titleCaseAddress("manila");
    s.employerTelephone = "555-1234";
    s.applicMonth = "062005";
    s.diskFileName = "ABCD0506.txt";
    s.prevSBRNum = "AB123";
    s.prevSBRAmt = "1000.50";
    s.prevSBREECnt = "25";
    s.prevSBRDate = "06/30/2005";
    reports::TransmittalRow entries = reports::transmittalEntries(s, 0, {2005, 7, 4});
    reports::insertTransmittal(db, entries);
    forms::ReportDocument doc = reports::transmittalReport(reports::transmittalTitle(s),
                                                           reports::findTransmittal(db, entries).value());
    QString pdf = dir.filePath("transmittal.pdf");
    exportReportPdf(doc, pdf);

    QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Transmittal Report\\n"))) << info.toStdString();
    expectPageTexts(pdf, {{1,
                           {"ABCD TRADING",
                            "12 Main Street",
                            "Manila",
                            "555-1234",
                            "Transmittal List",
                            "File Name (XXXXYYMM)",
                            "ABCD0506.TXT",
                            "ER ID No.",
                            "12-3456789-0",
                            "Billing Month (MM-YYYY)",
                            "06-2005",
                            "Total No. of Records",
                            "25",
                            "Remittance",
                            "Total Amount Paid",
                            "1,000.50",
                            "Trans/SBR No. (Attached 2 photocopies)",
                            "AB123",
                            "Date Paid",
                            "06/30/2005",
                            "CERTIFIED CORRECT:",
                            "Company Authorized Representative",
                            "(Signed Over Printed Name)",
                            "To Be Filled Up By KOR Personnel",
                            "Received By",
                            "Printed Name",
                            "Signature",
                            "Remarks :",
                            "Diskette Returned To ER:",
                            "Other Documents :",
                            "(Specify)",
                            "Diskette",
                            "Invalid Entries",
                            "Transmittal/Receipts"},
                           {"main", "manila"}}});
    QString page = pdfPageText(pdf, 1);
    for (const char* row : {"File Name\\s+\\(XXXXYYMM\\)\\s+:\\s+ABCD0506\\.TXT",
                            "ER ID No\\.\\s+:\\s+12-3456789-0", "Total No\\. of Records\\s+:\\s+25\\n",
                            "Total Amount Paid\\s+:\\s+1,000\\.50", "Date Paid\\s+:\\s+06/30/2005"})
        EXPECT_TRUE(page.contains(QRegularExpression(row))) << row << " in\n" << page.toStdString();
}

}  // namespace
}  // namespace tav::qt
