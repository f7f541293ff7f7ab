/*
 * Builds a three-page employee listing in memory and checks the PDF made from it, both when
 * exported directly and when exported from the preview window using only the keyboard. threePages
 * supplies the document and expectPages reads the finished file back. Both tests share
 * expectPages, so the page split is checked the same way for each. The preview test drives nested
 * modal windows. Each onModal handler is registered before the key press that opens its window,
 * because that press blocks until the window closes.
 */
#include "forms/report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "qt/on_modal.h"
#include "qt/pdf_text.h"
#include "qt/qt_ui.h"
#include "qt/report_painter.h"

namespace tav::qt {
namespace {

using forms::ReportItem;

// Gives the last decimal digit of i as a character: digit(47) is '7' and digit(4) is '4'.
char digit(std::size_t i) { return static_cast<char>('0' + i % 10); }

// 100 rows on Letter: 44 on page 1 under the report header, 48 on page 2, 8 and the footer on page 3.
forms::ReportDocument threePages() {
    forms::ReportDocument doc;
    doc.caption = "Employee List";
    // Shaped as the listing's title: lines ended by CR, blanks and a tab for the spacing.
    doc.title = "ACME TRADING" + std::string(68, ' ') + "TAV DISKETTE\rKOR-TAV V .02" + std::string(46, ' ') +
                "DETAILED LISTING OF EMPLOYEES' LOANS\r.\t" + std::string(88, ' ') +
                "EMPLOYER NO : 12-3456789-7\r.\t" + std::string(90, ' ') + "BILLING MONTH : 06-2005";
    doc.reportHeader.height = 1095;
    doc.reportHeader.add(ReportItem::title({20, 45, 9765, 1050}));
    doc.pageHeader.height = 699;
    doc.pageHeader.add(ReportItem::label("KOR Number", {55, 100, 1155, 276}));
    doc.pageHeader.add(ReportItem::label("Loan Amount", {5504, 100, 714, 500})).wordWrap = true;
    doc.detail.height = 276;
    doc.detail.add(ReportItem::field("krno", {75, 0, 1250, 276}, "00-0000000-0"));
    doc.detail.add(ReportItem::field("name", {1365, 0, 2253, 276}));
    doc.detail.add(ReportItem::field("paid", {7329, 0, 945, 276}, "#,##0.00", forms::Align::Right));
    doc.pageFooter.height = 300;
    doc.pageFooter.add(
        ReportItem::pageNumber({0, 0, 9765, 300}, "Page {page} of {pages}", forms::Align::Center));
    doc.reportFooter.height = 1020;
    doc.reportFooter.add(ReportItem::label("TOTAL NO. OF RECORDS = ", {360, 0, 2835, 276}));
    doc.reportFooter.add(ReportItem::field("count", {3285, 0, 1152, 276}));
    doc.reportFooter.add(ReportItem::field("total", {7605, 0, 1155, 276}, "#,##0.00"));
    // The footer fields take these fixed values, not the rows: total "123456.5" with format
    // "#,##0.00" is expected as "123,456.50".
    doc.values = {{"count", "100"}, {"total", "123456.5"}};
    doc.data = forms::ReportData({"krno", "name", "paid"});
    for (std::size_t i = 1; i <= 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "MEMBER%03zu, GIVEN M.", i);
        // KOR numbers are "12345678" plus the tens and units digits of i. Row 1 gives 1234567801,
        // shown through mask 00-0000000-0 as 12-3456780-1, and row 45 gives 12-3456784-5. Paid is
        // i × 1000, so row 44 prints 44,000.00.
        doc.data.addRow({"12345678" + std::string{digit(i / 10), digit(i)}, name, std::to_string(i * 1000)});
    }
    return doc;
}

// Checks a PDF made from threePages: three Letter pages titled with the caption. Each page's list
// pairs the texts it must hold with texts of neighbouring pages, so rows 1–44, 45–92 and 93–100
// fall where expected and the title and totals appear only on pages 1 and 3.
void expectPages(const QString& pdf) {
    QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts (letter)")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Employee List\\n"))) << info.toStdString();

    expectPageTexts(
        pdf, {
                 {1,
                  {"ACME TRADING", "TAV DISKETTE", "DETAILED LISTING OF EMPLOYEES' LOANS",
                   "EMPLOYER NO : 12-3456789-7", "BILLING MONTH : 06-2005", "KOR Number", "Loan", "Amount",
                   "12-3456780-1", "MEMBER001, GIVEN M.", "1,000.00", "MEMBER044, GIVEN M.", "44,000.00",
                   "Page 1 of 3"},
                  {"MEMBER045", "TOTAL NO. OF RECORDS", "Page 2"}},
                 {2,
                  {"KOR Number", "MEMBER045, GIVEN M.", "12-3456784-5", "MEMBER092, GIVEN M.", "Page 2 of 3"},
                  {"ACME TRADING", "MEMBER044,", "MEMBER093", "TOTAL NO. OF RECORDS"}},
                 {3,
                  {"KOR Number", "MEMBER093, GIVEN M.", "MEMBER100, GIVEN M.", "100,000.00",
                   "TOTAL NO. OF RECORDS =", "123,456.50", "Page 3 of 3"},
                  {"ACME TRADING", "MEMBER092"}},
             });
}

// The second export targets folders that do not exist and must throw std::runtime_error.
TEST(ReportPdf, ExportPutsEachPageTextsOnItsPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    forms::ReportDocument doc = threePages();
    QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(doc, pdf);
    expectPages(pdf);

    EXPECT_THROW(exportReportPdf(doc, dir.filePath("no/such/folder/listing.pdf")), std::runtime_error);
}

// The checks after showReport run once the preview has closed, so they see the file dialog's
// suggestion, the saved PDF and the confirmation text.
TEST(ReportPdf, ThePreviewWindowExportsByKeyboardAndClosesWithEsc) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString pdf = dir.filePath("from preview");
    forms::ReportDocument doc = threePages();
    // saveFolder and saveName make up the name the file dialog suggests: the folder joined with
    // the name plus .pdf.
    doc.saveFolder = dir.path().toStdString();
    doc.saveName = "ACME0506 Employee List";
    QObject context;
    QtUi ui;

    QString caption;
    QString suggested;
    QString told;
    bool asked = false;
    onModal<QDialog>(&context, [&](QDialog* preview) {
        caption = preview->windowTitle();
        EXPECT_EQ(preview->objectName(), "reportPreview");
        auto* button = preview->findChild<QPushButton*>("exportPdf");
        // A failed check closes the window, so that the test ends rather than waits.
        if (button == nullptr || !QTest::qWaitForWindowActive(preview)) {
            ADD_FAILURE() << "no export button, or the preview never became active";
            preview->reject();
            return;
        }
        EXPECT_EQ(button->text(), "&Export to PDF...");
        onModal<QFileDialog>(&context, [&](QFileDialog* files) {
            asked = true;
            // The dialog fills in the suggested name once it has read the folder, in the
            // background; the name typed must come after that.
            auto* model = files->findChild<QFileSystemModel*>();
            // If the folder finished loading before the spy existed, the wait simply runs out
            // after 2 seconds and the test goes on.
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            loaded.wait(2000);
            QApplication::processEvents();
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr) {
                ADD_FAILURE() << "no file name field";
                static_cast<QDialog*>(files)->reject();
                return;
            }
            suggested = QDir(files->directory()).filePath(name->text());
            // The message that says where the PDF went.
            onModal<QMessageBox>(&context, [&](QMessageBox* box) {
                told = box->text();
                box->accept();
            });
            // selectAll makes the typed name replace the suggestion rather than add to it.
            name->selectAll();
            QTest::keyClicks(name, QFileInfo(pdf).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Reached with Tab and pressed with Space, as a user without a mouse would.
        for (int tabs = 0; tabs < 50 && QApplication::focusWidget() != button; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != button) {
            ADD_FAILURE() << "Tab never reaches the export button";
            preview->reject();
            return;
        }
        QTest::keyClick(button, Qt::Key_Space);
        // Back in the preview's loop once the export is done.
        onModal<QDialog>(&context, [](QDialog* again) { QTest::keyClick(again, Qt::Key_Escape); });
    });
    ui.showReport(doc);

    EXPECT_EQ(caption, "Employee List");
    EXPECT_TRUE(asked);
    EXPECT_EQ(suggested, dir.filePath("ACME0506 Employee List.pdf"))
        << "the program folder and the month's name";
    // The name was given without its extension.
    expectPages(pdf + ".pdf");
    EXPECT_EQ(told, "The report was saved as " + pdf + ".pdf");
}

}  // namespace
}  // namespace tav::qt
