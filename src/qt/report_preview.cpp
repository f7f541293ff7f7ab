/*
 * Shows a report in a modal preview window with zoom, printing and PDF export. `showPreview`
 * builds the pages view and its buttons; Print runs `print`, which checks the print service and
 * the printers, sets Letter paper, asks for a printer and sends the pages through `printReport`.
 * Export runs `askAndExport`, which asks for a path and writes through `exportReportPdf`. Both
 * jobs run under a `PageProgressWindow` and a busy cursor, and both go through
 * `document.recordOutput` when it is set. `printerChoice` and `rememberedZoom` are process-wide
 * statics read on every print and every opening. While the print dialog is open, a `PaperWatch` is
 * installed as an application event filter.
 */
#include "qt/report_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

#include "qt/message_box.h"
#include "qt/print_messages.h"
#include "qt/report_painter.h"
#include "qt/report_print.h"
#include "qt/report_view.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tav::qt {

namespace {

// Each click multiplies or divides the zoom by this: 100% becomes 125%, then about 156%, and one
// step out returns to 125%.
constexpr double kZoomStep = 1.25;
// Below this the listing's 8-point text is a few pixels high: the preview opens no smaller.
constexpr double kReadableZoom = 0.8;
// The file dialog and every message of an export use this title.
constexpr const char* kExportTitle = "Export to PDF";

void tell(QWidget* parent, const QString& text, forms::Icon icon, const QString& title) {
    runMessageBox(parent, text.toStdString(), forms::Buttons::OK, icon, title.toStdString());
}

// A window with the page count and Cancel, shown once the work has lasted a moment. Painting a
// page lets the window's events through, so Cancel is heard between two pages.
class PageProgressWindow {
  public:
    // The window appears only after 400 ms, so short jobs show nothing. Auto close and auto reset
    // are off, so reaching the last page neither hides nor resets the window while the job is
    // still reporting.
    PageProgressWindow(QWidget* parent, QString doing) : doing_(std::move(doing)) {
        window_ = std::make_unique<QProgressDialog>(parent);
        window_->setObjectName(QStringLiteral("pageProgress"));
        window_->setWindowTitle(parent != nullptr ? parent->windowTitle() : QString());
        window_->setWindowModality(Qt::WindowModal);
        window_->setMinimumDuration(400);
        window_->setAutoClose(false);
        window_->setAutoReset(false);
    }

    // The lambda captures `this`, so it must not outlive the window. Both callers use it only
    // inside the block that owns the window. A total of 0 gives a maximum of 1, keeping the range
    // non-empty. Returning false once Cancel was pressed stops the painting after the current
    // page.
    PageProgress callback() {
        return [this](int painted, int total) {
            if (window_->maximum() != total) window_->setMaximum(std::max(total, 1));
            window_->setLabelText(QStringLiteral("%1 page %2 of %3").arg(doing_).arg(painted).arg(total));
            window_->setValue(painted);
            return !window_->wasCanceled();
        };
    }

  private:
    QString doing_;
    std::unique_ptr<QProgressDialog> window_;
};

// Holds a wait cursor for its scope. Copying is deleted so each override is restored exactly once.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The name is `saveName`, else `caption`, else "report". The folder is `saveFolder`, else the home
// folder: a `saveName` of "ledger" with no folder gives ledger.pdf in the home folder.
QString suggestedPath(const forms::ReportDocument& document) {
    QString name = QString::fromStdString(!document.saveName.empty()  ? document.saveName
                                          : !document.caption.empty() ? document.caption
                                                                      : std::string("report"));
    QDir folder =
        document.saveFolder.empty() ? QDir::home() : QDir(QString::fromStdString(document.saveFolder));
    return folder.filePath(name + QStringLiteral(".pdf"));
}

// An empty path means the file dialog was cancelled. The suffix check ignores case, so "Q3.PDF"
// stays as it is while "Q3" becomes "Q3.pdf". The progress window and busy cursor live only inside
// the try block, so both are gone before any message appears.
void askAndExport(QWidget* parent, const forms::ReportDocument& document) {
    QString path = QFileDialog::getSaveFileName(parent, QString::fromLatin1(kExportTitle),
                                                suggestedPath(document), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    bool complete = false;
    try {
        PageProgressWindow progress(parent, QStringLiteral("Exporting"));
        BusyCursor busy;
        auto write = [&] { return exportReportPdf(document, path, progress.callback()); };
        complete = document.recordOutput ? document.recordOutput(write) : write();
    } catch (const std::exception& e) {
        tell(parent, QString::fromStdString(e.what()), forms::Icon::Exclamation,
             QString::fromLatin1(kExportTitle));
        return;
    }
    // `exportReportPdf` returns false only when the progress stopped it, so an incomplete export
    // is reported as a cancellation.
    if (complete)
        tell(parent, QStringLiteral("The report was saved as %1").arg(QDir::toNativeSeparators(path)),
             forms::Icon::Information, QString::fromLatin1(kExportTitle));
    else
        tell(parent,
             QStringLiteral("The export was cancelled; %1 was not written.")
                 .arg(QDir::toNativeSeparators(path)),
             forms::Icon::Information, QString::fromLatin1(kExportTitle));
}

bool anyPrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// Letter, portrait, with no margins: the same paper the PDF export uses.
void usePreviewPaper(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
}

// The watch must live through `exec` to see the page-properties dialogs open. It is consulted only
// after acceptance; a cancelled dialog returns false first.
bool askForPrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog ask(&printer, parent);
    PaperWatch watch(ask);
    if (ask.exec() != QDialog::Accepted) return false;
    watch.keepPreviewPaperUnlessPicked(printer);
    return true;
}

// Gives "1 page" but "3 pages".
QString pagesText(int pages) {
    return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
}

// Offers Export to PDF where nothing can be printed.
void offerExport(QDialog& preview, const forms::ReportDocument& document, const char* why) {
    // Yes opens the export dialog; No leaves the preview as it is.
    if (runMessageBox(&preview, why, forms::Buttons::YesNo, forms::Icon::Exclamation,
                      preview.windowTitle().toStdString()) == forms::Answer::Yes)
        askAndExport(&preview, document);
}

// Returns true when the pages went to the printer, so the preview may close.
bool print(QDialog& preview, const forms::ReportDocument& document) {
    namespace msg = print_messages;
    const QString title = preview.windowTitle();
    PrinterChoice& choice = printerChoice();
    // A stopped print service lists no printer either: it is named for what it is.
    if (!printService().running()) {
        offerExport(preview, document, msg::kServiceStopped);
        return false;
    }
    // A set `anyPrinter` replaces the query of installed printers.
    if (!(choice.anyPrinter ? choice.anyPrinter() : anyPrinterInstalled())) {
        offerExport(preview, document, msg::kNoPrinter);
        return false;
    }
    // With full page on, the painting origin is the paper corner, which `paintReport` requires.
    QPrinter printer(QPrinter::HighResolution);
    // The preview's paper, unless the clerk picks another; the pages are then laid out for it.
    usePreviewPaper(printer);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(document.caption));
    if (!(choice.choose ? choice.choose(printer, &preview) : askForPrinter(printer, &preview))) return false;

    PrintOutcome outcome;
    try {
        PageProgressWindow progress(&preview, QStringLiteral("Printing"));
        BusyCursor busy;
        // The lambda returns whether the pages were printed, for `recordOutput`; `outcome` keeps
        // the details for the messages below.
        auto send = [&] {
            outcome = printReport(document, printer, progress.callback());
            return outcome.result == PrintResult::Printed;
        };
        if (document.recordOutput)
            document.recordOutput(send);
        else
            send();
    } catch (const std::exception& e) {
        tell(&preview, QString::fromStdString(e.what()), forms::Icon::Exclamation, title);
        return false;
    }
    switch (outcome.result) {
        case PrintResult::Printed: {
            QString said = QString::fromUtf8(msg::kSent).arg(pagesText(outcome.pages), outcome.where);
            if (outcome.waits) said += u'\r' + QString::fromUtf8(msg::kQueuePaused).arg(outcome.where);
            // A paused queue turns the success message into a warning, though the preview still
            // closes.
            tell(&preview, said, outcome.waits ? forms::Icon::Exclamation : forms::Icon::Information, title);
            return true;
        }
        case PrintResult::Cancelled:
            tell(&preview, QString::fromUtf8(msg::kCancelled).arg(outcome.where), forms::Icon::Information, title);
            return false;
        case PrintResult::Failed: {
            QString said = QString::fromUtf8(msg::kNotPrinted).arg(outcome.where, outcome.reason);
            if (!outcome.systemWords.isEmpty()) said += QString::fromUtf8(msg::kSystemSaid).arg(outcome.systemWords);
            tell(&preview, said, forms::Icon::Exclamation, title);
            return false;
        }
    }
    // Any result not handled above counts as not printed.
    return false;
}

// Wide enough for a page at full size where the screen allows, as tall as the screen allows.
void sizeForScreen(QDialog& dialog, const ReportPagesView& pages) {
    // The chrome is two 16-pixel margins plus the scroll bar plus 40. With a 16-pixel scroll bar
    // that is 88, so an 816-pixel page asks for 904. The width is capped at 95% of the screen and
    // the height is 90%: 972 on a 1080-pixel screen.
    QScreen* screen = dialog.screen();
    if (screen == nullptr) return;
    QRect room = screen->availableGeometry();
    const int chrome = 2 * 16 + dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 40;
    const int pageWidth = qRound(pages.pageWidthAt(1.0));
    dialog.resize(std::min(room.width() * 19 / 20, pageWidth + chrome), room.height() * 9 / 10);
}

}  // namespace

namespace {

// The paper a page-properties dialog shows: its paper-size list where it has one, else every
// list it has.
QStringList paperShown(const QDialog& properties) {
    // The list named `pageSizeCombo` is preferred. Without it, every combo's text is kept, so a
    // change in any list counts as a change of paper.
    QStringList shown;
    for (const QComboBox* combo : properties.findChildren<QComboBox*>())
        if (combo->objectName() == u"pageSizeCombo") return {combo->currentText()};
    for (const QComboBox* combo : properties.findChildren<QComboBox*>()) shown << combo->currentText();
    return shown;
}

}  // namespace

// The filter is installed on the application because a properties dialog is a window of its own.
// Its Show event never passes through the print dialog.
PaperWatch::PaperWatch(const QDialog& printDialog) : printDialog_(printDialog) {
    QApplication::instance()->installEventFilter(this);
}

PaperWatch::~PaperWatch() { QApplication::instance()->removeEventFilter(this); }

bool PaperWatch::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets every event through. The print dialog's own Show is ignored.
    if (event->type() != QEvent::Show || watched == &printDialog_) return false;
    auto* properties = qobject_cast<QDialog*>(watched);
    // A dialog is a window of its own: its owner is found through the object tree.
    for (QObject* up = properties != nullptr ? properties->parent() : nullptr; up != nullptr; up = up->parent())
        if (up == &printDialog_) {
            // `insert` replaces an earlier entry, so a properties dialog shown again records the
            // paper it opened with that time.
            shown_.insert(properties, paperShown(*properties));
            break;
        }
    return false;
}

// A properties dialog that was never shown has no entry and cannot count as a pick. Any accepted
// one whose paper differs from its opening leaves the printer's paper as chosen; otherwise Letter
// is set again.
void PaperWatch::keepPreviewPaperUnlessPicked(QPrinter& printer) const {
    for (const QDialog* properties : printDialog_.findChildren<QDialog*>()) {
        auto shown = shown_.constFind(properties);
        if (properties->result() == QDialog::Accepted && shown != shown_.constEnd() &&
            *shown != paperShown(*properties))
            return;
    }
    usePreviewPaper(printer);
}

// A single instance per process. An empty field falls back to the installed printers or the print
// dialog.
PrinterChoice& printerChoice() {
    static PrinterChoice choice;
    return choice;
}

double& rememberedZoom() {
    static double zoom = 0;
    return zoom;
}

namespace {

void showPreview(QWidget* parent, const forms::ReportDocument& document) {
    // The dialog lives on the stack and owns the pages view and the buttons, so all of them go
    // when this function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(QString::fromStdString(document.caption));

    // Laying out the pages checks the document's fields; a failure there is shown, not thrown
    // through Qt's frames.
    ReportPagesView* pages = nullptr;
    try {
        // The view's constructor may throw. The message is parented to `parent` because the dialog
        // was never shown.
        pages = new ReportPagesView(document, &dialog);
    } catch (const std::exception& e) {
        tell(parent, QString::fromStdString(e.what()), forms::Icon::Exclamation, dialog.windowTitle());
        return;
    }
    pages->setObjectName(QStringLiteral("pages"));
    sizeForScreen(dialog, *pages);

    auto* buttons = new QWidget(&dialog);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto addButton = [row](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setObjectName(QString::fromLatin1(name));
        // With auto default off, Enter presses no button by accident.
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    QPushButton* zoomOut = addButton("Zoom &Out", "zoomOut");
    QPushButton* zoomIn = addButton("Zoom &In", "zoomIn");
    zoomOut->setToolTip(QStringLiteral("Zoom out (Ctrl+-)"));
    zoomIn->setToolTip(QStringLiteral("Zoom in (Ctrl++)"));
    auto* where = new QLabel;
    where->setObjectName(QStringLiteral("pageNumber"));
    row->addWidget(where);
    row->addStretch();
    QPushButton* printButton = addButton("&Print...", "print");
    QPushButton* exportPdf = addButton("&Export to PDF...", "exportPdf");
    QPushButton* close = addButton("Close", "close");

    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(pages, 1);
    column->addWidget(buttons);

    // Refreshes the label whenever the view reports a change: page 2 of 5 at zoom 1.25 reads "Page
    // 2 of 5  (125%)".
    pages->changed = [pages, where] {
        where->setText(QStringLiteral("Page %1 of %2  (%3%)")
                           .arg(pages->currentPage())
                           .arg(pages->pageCount())
                           .arg(qRound(pages->zoom() * 100)));
    };
    // The zoom is read back after setting, so the value remembered is the one the view accepted.
    // Only the clerk's zooms are remembered; the opening zoom below is not.
    auto zoomBy = [pages](double factor) {
        pages->setZoom(pages->zoom() * factor);
        rememberedZoom() = pages->zoom();
    };
    QObject::connect(zoomOut, &QPushButton::clicked, pages, [zoomBy] { zoomBy(1 / kZoomStep); });
    QObject::connect(zoomIn, &QPushButton::clicked, pages, [zoomBy] { zoomBy(kZoomStep); });
    // Ctrl+= too: on most keyboards "+" is a shifted "=".
    for (QKeySequence keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        QObject::connect(new QShortcut(keys, &dialog), &QShortcut::activated, pages,
                         [zoomBy] { zoomBy(kZoomStep); });
    QObject::connect(new QShortcut(QKeySequence::ZoomOut, &dialog), &QShortcut::activated, pages,
                     [zoomBy] { zoomBy(1 / kZoomStep); });
    // A print that went through closes the preview. Any other outcome leaves it open.
    QObject::connect(printButton, &QPushButton::clicked, &dialog, [&dialog, &document] {
        if (print(dialog, document)) dialog.accept();
    });
    QObject::connect(exportPdf, &QPushButton::clicked, &dialog,
                     [&dialog, &document] { askAndExport(&dialog, document); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);

    // The first page fills the width of the window once the window has its size, unless that
    // is too small to read or the clerk chose a zoom earlier in the run.
    dialog.setWindowModality(Qt::ApplicationModal);
    // The window is shown before zooming so that `fitWidthZoom` measures its final size. For
    // example, a fit of 0.65 opens at 0.8.
    dialog.show();
    if (rememberedZoom() > 0)
        pages->setZoom(rememberedZoom());
    else
        pages->setZoom(std::max(pages->fitWidthZoom(), kReadableZoom));
    pages->setFocus();
    // Blocks until the window is accepted or rejected.
    dialog.exec();
}

}  // namespace

void runReportPreview(QWidget* parent, const forms::ReportDocument& document) {
    showPreview(parent, document);
#ifdef __GLIBC__
    // The pages painted while the window was open were freed with it, but the allocator keeps the
    // freed memory for the process: given back now, a preview opened and closed leaves the
    // program's resident memory where it was.
    malloc_trim(0);
#endif
}

}  // namespace tav::qt
