#include "qt/report_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "qt/on_modal.h"
#include "qt/pdf_text.h"
#include "qt/qt_ui.h"
#include "qt/report_preview.h"
#include "qt/report_view.h"

namespace tav::qt {
namespace {

// 100 rows under a report header: 44 on Letter's first page, 48 on A4's.
forms::ReportDocument listing() {
    forms::ReportDocument doc;
    doc.caption = "Employee List";
    doc.title = "ACME TRADING";
    doc.reportHeader.height = 1095;
    doc.reportHeader.add(forms::ReportItem::title({20, 45, 9765, 1050}));
    doc.pageHeader.height = 699;
    doc.pageHeader.add(forms::ReportItem::label("KOR Number", {55, 100, 1155, 276}));
    doc.detail.height = 276;
    doc.detail.add(forms::ReportItem::field("name", {1365, 0, 2253, 276}));
    doc.pageFooter.height = 300;
    doc.pageFooter.add(forms::ReportItem::pageNumber({0, 0, 9765, 300}));
    doc.data = forms::ReportData({"name"});
    for (int i = 1; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MEMBER%03d", i);
        doc.data.addRow({name});
    }
    return doc;
}

void toFile(QPrinter& printer, const QString& path, QPageSize::PageSizeId paper) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF()));
}

TEST(ReportPrint, APrinterToFileGetsThePagesLaidOutForItsPaper) {
    struct Case {
        QPageSize::PageSizeId paper;
        const char* size;
        const char* lastOnPageOne;
        const char* firstOnPageTwo;
        int pages;
    };
    // Letter: 44, 48 and 8 rows; A4: 48 and 52.
    const Case cases[] = {{QPageSize::Letter, "612 x 792 pts (letter)", "MEMBER044", "MEMBER045", 3},
                          {QPageSize::A4, "595 x 842 pts (A4)", "MEMBER048", "MEMBER049", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString pdf = dir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        toFile(printer, pdf, c.paper);
        int told = 0;
        PrintOutcome outcome = printReport(listing(), printer, [&](int painted, int) {
            told = painted;
            return true;
        });
        EXPECT_EQ(outcome.result, PrintResult::Printed);
        EXPECT_EQ(outcome.pages, c.pages);
        EXPECT_EQ(told, c.pages);
        EXPECT_EQ(outcome.where, pdf);
        QString info = runTool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(c.size)) << info.toStdString();
        const QString of = QStringLiteral(" of %1").arg(c.pages);
        expectPageTexts(pdf, {{1, {c.lastOnPageOne, "Page 1" + of}, {c.firstOnPageTwo}},
                              {2, {c.firstOnPageTwo, "Page 2" + of}, {c.lastOnPageOne}}});
    }
}

TEST(ReportPrint, APrinterThatCannotBeginIsAFailureWithItsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    toFile(printer, dir.filePath("no such folder/printed.pdf"), QPageSize::Letter);
    PrintOutcome outcome = printReport(listing(), printer);
    EXPECT_EQ(outcome.result, PrintResult::Failed);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_FALSE(outcome.reason.isEmpty());
}

// As onModal, waiting longer: printing keeps the next window waiting more than the other report
// tests' windows.
template <class T>
void onPrintModal(QObject* context, std::function<void(T*)> act) {
    onModal<T>(context, std::move(act), 300);
}

// The stand-in for the print dialog, put back when the test ends.
struct StandIn {
    explicit StandIn(PrinterChoice choice) { printerChoice() = std::move(choice); }
    ~StandIn() { printerChoice() = {}; }
};

struct PreviewRun {
    QString message;         // the message the Print button led to
    bool openAfter = false;  // the preview still open once that message was answered
};

// Opens the preview, presses Print, answers the message that follows with `answer`, and
// closes the preview if it is still open.
PreviewRun pressPrint(const forms::ReportDocument& doc, QMessageBox::StandardButton answer) {
    QObject context;
    QtUi ui;
    PreviewRun run;
    onPrintModal<QDialog>(&context, [&](QDialog* preview) {
        auto* print = preview->findChild<QPushButton*>("print");
        if (print == nullptr) {
            ADD_FAILURE() << "no Print button";
            preview->reject();
            return;
        }
        onPrintModal<QMessageBox>(&context, [&, preview](QMessageBox* box) {
            run.message = box->text();
            QPointer<QDialog> still(preview);
            box->button(answer) != nullptr ? box->button(answer)->click() : box->accept();
            QTimer::singleShot(50, &context, [&, still] {
                run.openAfter = still && still->isVisible();
                if (run.openAfter) still->reject();
            });
        });
        print->click();
    });
    ui.showReport(doc);
    return run;
}

TEST(ReportPrint, ThePreviewSaysWhatBecameOfThePrint) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("printed.pdf");
    const QString bad = dir.filePath("no such folder/printed.pdf");
    struct Case {
        const char* what;
        bool anyPrinter;
        QString file;
        QMessageBox::StandardButton answer;
        QString message;
        bool openAfter;
        bool written;
    };
    const Case cases[] = {
        {"a printer that cannot begin", true, bad, QMessageBox::Ok, "The report was not printed on " + bad,
         true, false},
        {"a printer that takes the pages", true, good, QMessageBox::Ok, "3 pages sent to " + good + ".",
         false, true},
        {"no printer, no export", false, good, QMessageBox::No, "No printer is set up on this computer.",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(good);
        bool chosen = false;
        StandIn standIn({[&] { return c.anyPrinter; },
                         [&](QPrinter& printer, QWidget*) {
                             chosen = true;
                             EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter)
                                 << "the preview's paper is offered";
                             printer.setOutputFormat(QPrinter::PdfFormat);
                             printer.setOutputFileName(c.file);
                             return true;
                         }});
        PreviewRun run = pressPrint(listing(), c.answer);
        EXPECT_TRUE(run.message.startsWith(c.message)) << run.message.toStdString();
        EXPECT_EQ(run.openAfter, c.openAfter);
        EXPECT_EQ(chosen, c.anyPrinter) << "the print dialog is shown only when there is a printer";
        EXPECT_EQ(QFile::exists(good), c.written);
    }
}

// The print dialog hands back the queue's default paper even when the clerk never touched it;
// only a paper set in its page properties (a dialog inside it, accepted) may replace Letter.
TEST(ReportPrint, ThePrintDialogsPresetPaperGivesWayToThePreviewsUnlessTheClerkSetOne) {
    struct Case {
        const char* what;
        bool propertiesShown;
        bool propertiesAccepted;
        QPageSize::PageSizeId expected;
    };
    const Case cases[] = {
        {"properties never opened", false, false, QPageSize::Letter},
        {"properties opened and cancelled", true, false, QPageSize::Letter},
        {"properties opened and accepted", true, true, QPageSize::A4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer(QPrinter::HighResolution);
        QDialog printDialog;
        if (c.propertiesShown) {
            auto* properties = new QDialog(&printDialog);
            QTimer::singleShot(0, properties, [properties, &c] {
                if (c.propertiesAccepted)
                    properties->accept();
                else
                    properties->reject();
            });
            properties->exec();
        }
        // What the dialog leaves in the printer: the queue's A4.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        keepPreviewPaperUnlessPicked(printDialog, printer);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.expected);
    }
}

TEST(ReportPreview, OpensReadableZoomsWithTheKeyboardAndRemembersTheZoom) {
    rememberedZoom() = 0;
    forms::ReportDocument doc = listing();
    double opened[2] = {0, 0};
    double zoomed = 0;
    for (int run = 0; run < 2; ++run) {
        QObject context;
        QtUi ui;
        onPrintModal<QDialog>(&context, [&, run](QDialog* preview) {
            auto* pages = preview->findChild<ReportPagesView*>("pages");
            if (pages == nullptr || !QTest::qWaitForWindowActive(preview)) {
                ADD_FAILURE() << "no pages, or the preview never became active";
                preview->reject();
                return;
            }
            opened[run] = pages->zoom();
            if (run == 0) {
                QTest::keyClick(preview, Qt::Key_Plus, Qt::ControlModifier);
                QTest::keyClick(preview, Qt::Key_Plus, Qt::ControlModifier);
                QTest::keyClick(preview, Qt::Key_Minus, Qt::ControlModifier);
                zoomed = pages->zoom();
            }
            preview->reject();
        });
        ui.showReport(doc);
    }
    EXPECT_GE(opened[0], 0.8) << "the listing's text stays readable";
    EXPECT_NEAR(zoomed, opened[0] * 1.25, 0.001);
    EXPECT_NEAR(opened[1], zoomed, 0.001) << "the next preview opens at the last zoom";
    rememberedZoom() = 0;
}

}  // namespace
}  // namespace tav::qt
