#include "qt/report_preview.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "qt/report_painter.h"
#include "qt/report_view.h"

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
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(QString::fromStdString(document.caption));
    if (QScreen* screen = dialog.screen()) {
        QRect room = screen->availableGeometry();
        int height = room.height() * 9 / 10;
        dialog.resize(std::min(room.width(), height * 4 / 5), height);
    }

    // Laying out the pages checks the document's fields; a failure there is shown, not thrown
    // through Qt's frames.
    ReportPagesView* pages = nullptr;
    try {
        pages = new ReportPagesView(document, &dialog);
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, dialog.windowTitle(), QString::fromStdString(e.what()));
        return;
    }
    pages->setObjectName(QStringLiteral("pages"));

    auto* buttons = new QWidget(&dialog);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto addButton = [row](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    QPushButton* zoomOut = addButton("Zoom &Out", "zoomOut");
    QPushButton* zoomIn = addButton("Zoom &In", "zoomIn");
    auto* where = new QLabel;
    where->setObjectName(QStringLiteral("pageNumber"));
    row->addWidget(where);
    row->addStretch();
    QPushButton* print = addButton("&Print...", "print");
    QPushButton* exportPdf = addButton("&Export to PDF...", "exportPdf");
    QPushButton* close = addButton("Close", "close");

    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(pages, 1);
    column->addWidget(buttons);

    pages->changed = [pages, where] {
        where->setText(QStringLiteral("Page %1 of %2  (%3%)")
                           .arg(pages->currentPage())
                           .arg(pages->pageCount())
                           .arg(qRound(pages->zoom() * 100)));
    };
    QObject::connect(zoomOut, &QPushButton::clicked, pages,
                     [pages] { pages->setZoom(pages->zoom() / 1.25); });
    QObject::connect(zoomIn, &QPushButton::clicked, pages, [pages] { pages->setZoom(pages->zoom() * 1.25); });
    QObject::connect(print, &QPushButton::clicked, &dialog, [&dialog, &document] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        printer.setFullPage(true);
        printer.setDocName(QString::fromStdString(document.caption));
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

    // The first page fills the width of the window once the window has its size.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    pages->fitWidth();
    pages->setFocus();
    dialog.exec();
}

}  // namespace tav::qt
