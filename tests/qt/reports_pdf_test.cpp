/*
 * Fills a temporary loan database, turns its rows into the employee listing, transmittal,
 * changes-since-last-file and month-check reports, and exports each one to PDF. The text is then
 * read back through pdfinfo and pdftotext. Most tests compare the expected text of each page. One
 * reads word positions instead, to see where a long name ends against the boxes beside it. Each
 * test opens its own database in its own temporary folder, so no test sees another's rows.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <string>

#include "qt/pdf_text.h"
#include "qt/report_painter.h"
#include "diskette/disk_writer.h"
#include "diskette/month_check.h"
#include "reports/changes_since_file.h"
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
            // korno is 10000000 plus i mod 100 in two digits, so row 1 is 1000000001
            // (10-0000000-1). Row 100 would wrap to 00, so it is given 9999999999 instead, shown
            // as 99-9999999-9.
            std::snprintf(korno, sizeof korno, "10000000%02d", i % 100);
            std::snprintf(surname, sizeof surname, "MEMBER%03d", i);
            // Row 2 has no middle initial and prints as "MEMBER002, GIVEN .". Only row 1 carries a
            // 5.00 penalty and the remark H. amountpaid is i × 10, so row 44 shows 440.00.
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {i == 100 ? "9999999999" : korno, surname, "GIVEN", i == 2 ? "" : "M", "S", "01/15/05",
                 25000.6, i == 1 ? 5.0 : 0.0, i * 10.0, i == 1 ? "H" : ""});
        }
        tx.commit();
    }
    // Employer 1234567897 is expected as 12-3456789-7, month 062005 as 06-2005, and the date
    // {2005, 7, 4} as 07/04/2005.
    forms::ReportDocument doc = reports::employeeListReport(
        reports::employeeListTitle("ACME TRADING", "1234567897", "062005", {2005, 7, 4}),
        reports::employeeListing(db));
    QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(doc, pdf);

    QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    // The lists place rows 1–44 on page 1, 45–92 on page 2, and 93–100 with the footer on page 3.
    // The expected 50,505.00 equals the 50,500 paid (10 × (1 + … + 100)) plus row 1's 5.00
    // penalty.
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
    // Each footer figure must follow its own label with only whitespace between, which the
    // per-page lists do not check.
    QString last = pdfPageText(pdf, 3);
    EXPECT_TRUE(last.contains(
        QRegularExpression("TOTAL NO\\. OF RECORDS =\\s+100\\s+TOTAL AMOUNT PAID =\\s+50,505\\.00")))
        << last.toStdString();
}

// The transmittal is stored and then read back with findTransmittal, so the one-page PDF shows
// what the database holds.
TEST(ReportsPdf, TheTransmittalListShowsTheRecordedSubmissionOnOnePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    store::Database db = store::openLoanDatabase(dir.path().toStdString());
    store::Session s;
    s.employerNumber = "1234567890";
    s.employerNameText = "ABCD TRADING";
    // "12 main   street" is expected as "12 Main Street". The absent list confirms that no
    // lower-case "main" or "manila" is left.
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
    // Each pattern ties a label to its value across the colon on one line. The \n after 25 means
    // nothing else may follow the record count on that line.
    for (const char* row : {"File Name\\s+\\(XXXXYYMM\\)\\s+:\\s+ABCD0506\\.TXT",
                            "ER ID No\\.\\s+:\\s+12-3456789-0", "Total No\\. of Records\\s+:\\s+25\\n",
                            "Total Amount Paid\\s+:\\s+1,000\\.50", "Date Paid\\s+:\\s+06/30/2005"})
        EXPECT_TRUE(page.contains(QRegularExpression(row))) << row << " in\n" << page.toStdString();
}

// A word of a PDF page as pdftotext places it, in points from the page's top left.
struct PdfWord {
    // left, top and right come from pdftotext's xMin, yMin and xMax; the bottom edge is not kept.
    QString text;
    double left, top, right;
};

std::vector<PdfWord> pdfWords(const QString& pdf, int page) {
    QString n = QString::number(page);
    // -f and -l with the same number limit output to that page; -bbox writes each word with its
    // box, and "-" sends it to standard output.
    QString html = runTool("pdftotext", {"-f", n, "-l", n, "-bbox", pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        auto w = m.next();
        words.push_back({w.captured(4), w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble()});
    }
    return words;
}

// A name that fills the file's 15 + 15 + 2 characters steps down or is cut at the edge of its
// box: the loan type and the loan date beside it stay readable, and the amounts are whole.
TEST(ReportsPdf, AFullWidthNameEndsInsideItsBoxAndTheAmountsStayWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    store::Database db = store::openLoanDatabase(dir.path().toStdString());
    struct Case {
        const char* korno;
        const char* surname;
        const char* givenname;
        const char* midinit;
        const char* loantype;
    };
    const Case cases[] = {
        {"1000000001", "DE LOS SANTOS", "CHRISTOPHER JOH", "DL", "s"},  // steps down
        {"1000000002", "WWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMM", "WW", "H"},  // cut at 6 points
        {"1000000003", "CRUZ", "ANA", "B", "C"},                          // fits as designed
    };
    {
        store::Transaction tx(db);
        for (const Case& c : cases)
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, '12/31/05', "
                "999999, 99999.99, 99999.99, 'T')",
                {c.korno, c.surname, c.givenname, c.midinit, c.loantype});
        tx.commit();
    }
    forms::ReportDocument doc = reports::employeeListReport(
        reports::employeeListTitle("ACME TRADING", "1234567897", "062005", {2005, 7, 4}),
        reports::employeeListing(db));
    QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(doc, pdf);

    // The detail boxes, in points: the name ends at 3618 twips, the loan type starts at 3829.
    constexpr double kNameRight = 3618 / 20.0;
    // 3618 / 20 = 180.9 points and 3829 / 20 = 191.45 points, both measured from the printable
    // area's left edge.
    constexpr double kLoanTypeLeft = 3829 / 20.0;
    const std::vector<PdfWord> words = pdfWords(pdf, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.korno);
        QString korno = QString::fromLatin1(c.korno);
        // Masks the stored number as it prints: 1000000001 becomes 10-0000000-1.
        korno = korno.left(2) + "-" + korno.mid(2, 7) + "-" + korno.right(1);
        auto rowStart = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == korno; });
        ASSERT_NE(rowStart, words.end());
        const double top = rowStart->top;
        // The boxes stand on the page's printable area: the KOR number, drawn from its box's left
        // edge (75 twips in), gives where that area starts.
        const double margin = rowStart->left - 75 / 20.0;
        QStringList row;
        double nameRight = 0;
        for (const PdfWord& w : words) {
            // Words within 3 points of the KOR number's top count as its row. A name that steps
            // down to a lower line falls outside this and is not measured here.
            if (std::abs(w.top - top) > 3) continue;
            row << w.text;
            // Words between the KOR number and the loan type's box belong to the name. Their
            // rightmost edge must stay inside the name box.
            if (w.left > rowStart->right && w.left < margin + kLoanTypeLeft) nameRight = std::max(nameRight, w.right);
        }
        EXPECT_GT(nameRight, 0) << row.join(' ').toStdString();
        EXPECT_LE(nameRight, margin + kNameRight + 0.5) << row.join(' ').toStdString();
        // The loan type is looked for as inserted, so case 1's lower-case s must appear as s.
        // 999999 is expected as 999,999.00.
        for (const char* whole : {c.loantype, "12/31/05", "999,999.00", "99,999.99", "T"})
            EXPECT_TRUE(row.contains(QString::fromLatin1(whole))) << whole << " in " << row.join(' ').toStdString();
        // Penalty and amount paid both hold 99,999.99, so two whole copies must be on the row.
        EXPECT_EQ(row.count("99,999.99"), 2) << row.join(' ').toStdString();
    }
}

// The two reports of a month gone wrong, as the preview exports them: the check's refusal with
// its figure, and last month's file against the table with each side's totals.
TEST(ReportsPdf, TheCheckAndTheChangesSinceLastFileCarryTheirFigures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    store::Database db = store::openLoanDatabase(folder);
    const char* insert =
        "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
        "penaltyamount, amountpaid, remarks) VALUES (?, ?, 'ANA', '', 'S', '01/10/05', 1000, ?, ?, ' ')";
    // Before the file is written: REYES has paid 450.00, and SANTOS has paid 100.00 with a 10.00
    // penalty.
    db.execute(insert, {"1234567897", "REYES", 0.0, 450.00});
    db.execute(insert, {"2345678904", "SANTOS", 10.00, 100.00});
    // The comparison below reads the copy kept in the folder's BACKUP subfolder.
    ASSERT_EQ(diskette::writeDisketteFile(
                  db, {"1234567897", "ACME TRADING", "062005", "ACME0506.txt", folder, std::nullopt, true})
                  .kind,
              diskette::DisketteResult::Kind::Written);
    // After writing, SANTOS is removed, REYES's payment rises to 500 and DELA CRUZ is added with a
    // 100,000.00 penalty: one each of gone, changed and new.
    db.execute("DELETE FROM tavtrndat WHERE korno = '2345678904'");
    db.execute("UPDATE tavtrndat SET amountpaid = 500 WHERE korno = '1234567897'");
    db.execute(insert, {"0102030405", "DELA CRUZ", 100000.00, 0.0});

    const QString changes = dir.filePath("changes.pdf");
    exportReportPdf(reports::changesReport(reports::compareTableWith(db, folder / "BACKUP" / "ACME0506.txt"),
                                           "ACME TRADING", "1234567897", "062005"),
                    changes);
    // The figures follow from those edits: the gone member shows -100.00, and REYES goes from
    // 450.00 to 500.00, a 50.00 difference. The absent words show the changes are grouped by
    // member, not by loan.
    expectPageTexts(changes,
                    {{1,
                      {"CHANGES SINCE LAST FILE", "ACME0506.txt: 1 new, 1 gone, 1 changed", "New member",
                       "01-0203040-5", "100,000.00", "Gone member", "SANTOS, ANA", "-100.00", "Changed",
                       "450.00", "500.00", "50.00", "Loan table", "Difference", "Page 1 of 1"},
                      {"Gone loan", "New loan"}}});

    const QString check = dir.filePath("check.pdf");
    // The check runs on the edited table, so DELA CRUZ's 100,000.00 penalty is refused and SANTOS
    // no longer appears.
    exportReportPdf(diskette::checkReport(
                        diskette::checkMonth(db, {"1234567897", "ACME TRADING", "062005", {2026, 12, 7}}),
                        "ACME TRADING", "1234567897", "062005"),
                    check);
    expectPageTexts(check, {{1,
                             {"CHECK BEFORE THE RECEIPT", "1 value would be refused, 1 warning", "Refused",
                              "DELA CRUZ, ANA", "penalty", "100,000.00", "too large for its", "Warning",
                              "wrong check digit: it should be 2"},
                             {"SANTOS"}}});
}

}  // namespace
}  // namespace tav::qt
