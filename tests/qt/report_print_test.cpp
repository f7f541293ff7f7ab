/*
 * Prints and previews the listing through the report printing code, checking page splits, paper,
 * messages, keyboard focus, what the preview reads out, and zoom. Printing to a PDF file lets
 * pdfinfo and pdftotext confirm the page count, paper size and which rows fall on which page.
 * ui.showReport blocks in the preview's modal loop, so each interaction is queued beforehand with
 * onPrintModal. It then runs inside the preview's loop or a message box's loop. The process-wide
 * printerChoice and printService are set for a test by StandIn and FakeService and reset by their
 * destructors. rememberedZoom is cleared by hand.
 */
#include "qt/report_print.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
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
    // Zero-padded names all have nine characters, so no name contains another and text checks such
    // as MEMBER044 match exactly one row.
    for (int i = 1; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MEMBER%03d", i);
        doc.data.addRow({name});
    }
    return doc;
}

// Sends the printer's output to the PDF file at `path` on the given paper, portrait, with zero
// margins.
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
        // The callback always continues and keeps the last painted count, which must equal the
        // page count at the end.
        PrintOutcome outcome = printReport(listing(), printer, [&](int painted, int) {
            told = painted;
            return true;
        });
        EXPECT_EQ(outcome.result, PrintResult::Printed);
        EXPECT_EQ(outcome.pages, c.pages);
        EXPECT_EQ(told, c.pages);
        EXPECT_EQ(outcome.where, pdf);
        QString info = runTool("pdfinfo", {pdf});
        // The newline after the number keeps a count of 3 from matching 30.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(c.size)) << info.toStdString();
        const QString of = QStringLiteral(" of %1").arg(c.pages);
        // The boundary rows check the split: the last row of page one must not be on page two, and
        // the first row of page two must not be on page one.
        expectPageTexts(pdf, {{1, {c.lastOnPageOne, "Page 1" + of}, {c.firstOnPageTwo}},
                              {2, {c.firstOnPageTwo, "Page 2" + of}, {c.lastOnPageOne}}});
    }
}

TEST(ReportPrint, APrinterThatCannotBeginIsAFailureWithItsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    // The folder does not exist, so the printer cannot open its file, and printReport must report
    // Failed with zero pages and a reason.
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
    // Installs `choice` as the process-wide printer choice for the object's lifetime; the
    // destructor resets it to an empty PrinterChoice.
    explicit StandIn(PrinterChoice choice) { printerChoice() = std::move(choice); }
    ~StandIn() { printerChoice() = {}; }
};

// A print service of the test's own, put back when the test ends: as running or stopped, paused or
// refusing as a case needs.
struct FakeService {
    // The destructor restores systemPrintService(), whatever was installed before.
    explicit FakeService(PrintService fake) { printService() = std::move(fake); }
    ~FakeService() { printService() = systemPrintService(); }
};

// The system's print service, said to be running whether or not one runs where the tests do.
PrintService runningService() {
    // Only `running` is replaced, so the print dialog is offered even where no service runs; queue
    // and submit stay the system's.
    PrintService service = systemPrintService();
    service.running = [] { return true; };
    return service;
}

struct PreviewRun {
    QString message;         // the message the Print button led to
    bool openAfter = false;  // the preview still open once that message was answered
};

// Opens the preview, presses Print, answers the message that follows with `answer`, and
// closes the preview if it is still open.
PreviewRun pressPrint(const forms::ReportDocument& doc, QMessageBox::StandardButton answer) {
    // The first handler finds the preview and, before it clicks Print, queues the second handler
    // for the message box that Print leads to.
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
            // Clicks the requested button when the box has one, otherwise accepts the box.
            box->button(answer) != nullptr ? box->button(answer)->click() : box->accept();
            // 50 ms later, once the answer has taken effect, records whether the preview is still
            // visible and closes it; the QPointer is null if the preview is already gone.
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
        // Removed first, so `written` reflects only this case.
        QFile::remove(good);
        FakeService running(runningService());
        bool chosen = false;
        // The printer check answers per case; the dialog side records that it was called, checks
        // that Letter is offered, and points the printer at the case's file.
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

TEST(ReportPrint, ThePreviewSaysWhatThePrintServiceDid) {
    using Refusal = Submitted::Refusal;
    struct Case {
        const char* what;
        bool running;
        QueueState queue;
        Refusal refusal;
        QString systemWords;
        QString message;
        bool openAfter;
    };
    const QString notPrinted = "The report was not printed on KORPDF.\n";
    const Case cases[] = {
        {"service stopped", false, {}, Refusal::None, {},
         "The print service of this computer is not running, so no printer can be reached.\n"
         "Do you want to export the report to PDF instead?",
         true},
        {"queue ready", true, {}, Refusal::None, {}, "3 pages sent to KORPDF.", false},
        {"queue paused", true, {true, true}, Refusal::None, {},
         "3 pages sent to KORPDF.\nKORPDF is paused: the report waits in its queue and prints once the printer "
         "is resumed.",
         false},
        {"queue refusing", true, {false, false}, Refusal::Refusing, "Destination \"KORPDF\" is not accepting jobs.",
         notPrinted + "The printer is not taking print jobs now: its queue refuses them.\n\nThe system said: "
                      "Destination \"KORPDF\" is not accepting jobs.",
         true},
        {"service gone before the job", true, {}, Refusal::ServiceGone, "No such file or directory",
         notPrinted + "The print service of this computer stopped before the report reached the printer.\n\n"
                      "The system said: No such file or directory",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        QStringList submitted;
        StandIn standIn({[] { return true; }, [&](QPrinter&, QWidget*) { return asked = true; }});
        // Names the queue KORPDF and reports the case's queue state. On submit it records the
        // queue, whether pdfinfo finds letter in the job's PDF, and the media option. It then
        // answers job 7 when nothing is refused, otherwise job 0 with the case's refusal and
        // words.
        FakeService fake({[&] { return c.running; }, [](const QPrinter&) { return QStringLiteral("KORPDF"); },
                          [&](const QString&) { return c.queue; },
                          [&](const QString& queue, const QString& pdf, const QString&, const JobOptions& options) {
                              submitted << queue << QString::number(runTool("pdfinfo", {pdf}).contains("letter"));
                              for (const auto& [name, value] : options)
                                  if (name == "media") submitted << QString::fromStdString(value);
                              return Submitted{c.refusal == Refusal::None ? 7 : 0, c.refusal, c.systemWords};
                          }});
        PreviewRun run = pressPrint(listing(), QMessageBox::No);
        EXPECT_EQ(run.message.toStdString(), c.message.toStdString());
        EXPECT_EQ(run.openAfter, c.openAfter);
        EXPECT_EQ(asked, c.running) << "the print dialog is shown only when the service runs";
        if (c.running)
            EXPECT_EQ(submitted, QStringList({"KORPDF", "1", "Letter"})) << "the job is the preview's Letter pages";
        else
            EXPECT_TRUE(submitted.isEmpty());
    }
}

// The print service's library is loaded by the first job, not linked: the system's service must
// still reach it, and a job for a queue that is not there comes back refused in the service's own
// words, whether or not the service runs here.
TEST(ReportPrint, TheSystemServiceLoadsItsLibraryAndAnswersInItsOwnWords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("job.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();
    const PrintService service = systemPrintService();
    // A queue that does not exist is not paused, and submitting the small PDF written above is
    // refused with job 0 and the service's own words.
    const QueueState queue = service.queue("kortav-no-such-queue");
    EXPECT_FALSE(queue.paused);
    const Submitted answer = service.submit("kortav-no-such-queue", pdf, "KOR TAV", {});
    EXPECT_EQ(answer.job, 0);
    EXPECT_NE(answer.refusal, Submitted::Refusal::None);
    EXPECT_FALSE(answer.systemWords.isEmpty());
    // The words must be the service's answer, not a message about the library that failed to load.
    EXPECT_FALSE(answer.systemWords.contains("libcups")) << answer.systemWords.toStdString();
}

// The print dialog hands back the queue's default paper even when the clerk never touched it,
// and its page properties show that paper: only a paper changed there and accepted replaces
// the preview's Letter.
TEST(ReportPrint, ThePrintDialogsPresetPaperGivesWayToThePreviewsUnlessTheClerkChangedIt) {
    struct Case {
        const char* what;
        bool propertiesShown;
        bool propertiesAccepted;
        const char* paperPicked;  // in the properties' paper list; null: left as shown
        QPageSize::PageSizeId expected;
    };
    const Case cases[] = {
        {"properties never opened", false, false, nullptr, QPageSize::Letter},
        {"properties opened and cancelled", true, false, nullptr, QPageSize::Letter},
        {"properties opened and accepted unchanged", true, true, nullptr, QPageSize::Letter},
        {"properties opened, paper changed, cancelled", true, false, "Legal", QPageSize::Letter},
        {"properties opened, paper changed and accepted", true, true, "Legal", QPageSize::Legal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer(QPrinter::HighResolution);
        QDialog printDialog;
        // Created on the print dialog before any properties dialog is opened as its child.
        PaperWatch watch(printDialog);
        // What the dialog leaves in the printer: the queue's A4, or the paper picked.
        QPageSize::PageSizeId left = QPageSize::A4;
        if (c.propertiesShown) {
            // A child dialog with a combo named pageSizeCombo; the timer inside its exec loop
            // picks the case's paper, if any, and then accepts or rejects it.
            auto* properties = new QDialog(&printDialog);
            auto* paper = new QComboBox(properties);
            paper->setObjectName("pageSizeCombo");
            paper->addItems({"A4", "Letter", "Legal"});
            QTimer::singleShot(0, properties, [properties, paper, &c] {
                if (c.paperPicked != nullptr) paper->setCurrentText(c.paperPicked);
                if (c.propertiesAccepted)
                    properties->accept();
                else
                    properties->reject();
            });
            properties->exec();
            // What the dialog leaves in the printer: Legal only when a paper was picked and
            // accepted, otherwise the queue's A4.
            if (c.propertiesAccepted && c.paperPicked != nullptr) left = QPageSize::Legal;
        }
        printer.setPageLayout(QPageLayout(QPageSize(left), QPageLayout::Portrait, QMarginsF()));
        // Only the accepted Legal case keeps its paper; the A4 the dialog left gives way to the
        // preview's Letter.
        watch.keepPreviewPaperUnlessPicked(printer);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.expected);
    }
}

// After a message inside the preview closes, the keyboard is back in the preview: Alt+P prints
// again without a click first.
TEST(ReportPreview, TheKeyboardIsBackInThePreviewAfterAMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int printDialogs = 0;
    FakeService running(runningService());
    // Every print goes to a missing folder, so each press of Print ends in a failure message and
    // the preview stays open.
    StandIn standIn({[] { return true; },
                     [&](QPrinter& printer, QWidget*) {
                         ++printDialogs;
                         printer.setOutputFormat(QPrinter::PdfFormat);
                         printer.setOutputFileName(dir.filePath("no such folder/printed.pdf"));
                         return true;
                     }});
    QObject context;
    QtUi ui;
    int messages = 0;
    bool focusedInPreview = false;
    std::function<void(QMessageBox*)> answer;
    onPrintModal<QDialog>(&context, [&](QDialog* preview) {
        auto* print = preview->findChild<QPushButton*>("print");
        ASSERT_NE(print, nullptr);
        // Held in a std::function so that it can queue itself again for the second message.
        answer = [&, preview](QMessageBox* box) {
            ++messages;
            box->accept();
            QTimer::singleShot(50, &context, [&, preview] {
                if (messages == 1) {
                    QWidget* focus = QApplication::focusWidget();
                    // Taken before Alt+P: the focus widget must be inside the preview, and the
                    // preview must be the active window.
                    focusedInPreview = focus != nullptr && focus->window() == preview &&
                                       QApplication::activeWindow() == preview;
                    onPrintModal<QMessageBox>(&context, answer);
                    // Alt+P reaches Print through its access key; a second message and a second
                    // print dialog prove that it did.
                    QTest::keyClick(focus != nullptr ? focus : preview, Qt::Key_P, Qt::AltModifier);
                    // No second message: Alt+P did nothing.
                    QTimer::singleShot(3000, preview, [preview] { preview->reject(); });
                } else {
                    preview->reject();
                }
            });
        };
        onPrintModal<QMessageBox>(&context, answer);
        print->click();
    });
    ui.showReport(listing());
    EXPECT_TRUE(focusedInPreview);
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(printDialogs, 2);
}

// The page in sight is read aloud as a document: its number as its name, its text line by line
// from the top, each line from the left, as the clerk reads it.
TEST(ReportPreview, ThePageInSightGivesItsTextInReadingOrder) {
    QtUi ui;
    forms::ReportDocument doc = listing();
    ReportPagesView view(doc);
    view.resize(900, 700);
    view.setZoom(1.0);
    view.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Document);
    EXPECT_EQ(face->text(QAccessible::Name), "Page 1 of 3");
    const QStringList lines = face->text(QAccessible::Value).split(u'\n');
    // At least 47 lines: the title, the header label, 44 rows and the page footer, so lines[45] is
    // MEMBER044.
    ASSERT_GE(lines.size(), 47);
    EXPECT_EQ(lines[0], "ACME TRADING");
    EXPECT_EQ(lines[1], "KOR Number");
    EXPECT_EQ(lines[2], "MEMBER001");
    EXPECT_EQ(lines[45], "MEMBER044");
    EXPECT_EQ(lines.back(), "Page 1 of 3");

    // Page 2 has no report header, so its text starts with the page header and then row 45.
    view.showPage(2);
    EXPECT_EQ(face->text(QAccessible::Name), "Page 2 of 3");
    EXPECT_TRUE(face->text(QAccessible::Value).startsWith("KOR Number\nMEMBER045\n"));
}

TEST(ReportPreview, OpensReadableZoomsWithTheKeyboardAndRemembersTheZoom) {
    // Zero clears any zoom left by another test, so the first run opens at the preview's own
    // choice.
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
                // Two steps up and one down leave one step up, which the check below expects to be
                // a factor of 1.25.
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
    // Cleared again, so later previews do not open at this test's zoom.
    rememberedZoom() = 0;
}

}  // namespace
}  // namespace tav::qt
