#include "qt/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "qt/report_painter.h"

namespace tav::qt {

namespace {

// A long listing takes seconds to paint.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

void askAndExport(QWidget* parent, const forms::ReportDocument& document) {
    QString name = QString::fromStdString(document.caption.empty() ? "report" : document.caption) + ".pdf";
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Export to PDF"), QDir::home().filePath(name),
                                     QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    try {
        BusyCursor busy;
        exportReportPdf(document, path);
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, QStringLiteral("Export to PDF"), QString::fromStdString(e.what()));
    }
}

}  // namespace

void runReportPreview(QWidget* parent, const forms::ReportDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(document.caption));

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromStdString(document.caption));
    if (QScreen* screen = dialog.screen()) {
        QRect room = screen->availableGeometry();
        int height = room.height() * 9 / 10;
        dialog.resize(std::min(room.width(), height * 4 / 5), height);
    }
    // Painting reaches the model's layout; a failure there must not unwind through Qt's frames.
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &document](QPrinter* p) {
            try {
                printReport(document, *p);
            } catch (const std::exception& e) {
                QMessageBox::warning(&dialog, dialog.windowTitle(), QString::fromStdString(e.what()));
            }
        });

    // A row of buttons under the pages: the toolbar hides what does not fit in a narrow window,
    // and its actions cannot be reached with Tab.
    auto* buttons = new QWidget(&dialog);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto addButton = [row](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    QPushButton* print = addButton("&Print...", "print");
    QPushButton* exportPdf = addButton("&Export to PDF...", "exportPdf");
    QPushButton* close = addButton("Close", "close");
    QObject::connect(print, &QPushButton::clicked, &dialog, [&dialog, &printer, &document] {
        QPrintDialog ask(&printer, &dialog);
        if (ask.exec() != QDialog::Accepted) return;
        try {
            BusyCursor busy;
            printReport(document, printer);
            dialog.accept();
        } catch (const std::exception& e) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QString::fromStdString(e.what()));
        }
    });
    QObject::connect(exportPdf, &QPushButton::clicked, &dialog,
                     [&dialog, &document] { askAndExport(&dialog, document); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (QLayout* layout = dialog.layout()) layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace tav::qt
