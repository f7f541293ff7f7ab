#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

#include "forms/report.h"

class QDialog;
class QPrinter;
class QWidget;

namespace tav::qt {

// The report's preview window, modal over `parent`: the pages at a zoom, printing to a
// real printer, and "Export to PDF...". Returns when the window is closed.
void runReportPreview(QWidget* parent, const forms::ReportDocument& document);

// How the preview finds a printer: whether any is set up, and the clerk's choice in the print
// dialog (false when the dialog is cancelled). Stand-ins can be put here.
struct PrinterChoice {
    std::function<bool()> anyPrinter;
    std::function<bool(QPrinter& printer, QWidget* parent)> choose;
};
PrinterChoice& printerChoice();

// Watches a print dialog while it is open. The dialog presets the print queue's default paper
// (often A4) while the preview shows Letter, and its page properties show that preset: a paper
// counts as the clerk's only when the properties were accepted with their paper changed.
class PaperWatch : public QObject {
  public:
    explicit PaperWatch(const QDialog& printDialog);
    ~PaperWatch() override;
    // After the print dialog was accepted: the preview's Letter unless the clerk picked a paper.
    void keepPreviewPaperUnlessPicked(QPrinter& printer) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const QDialog& printDialog_;
    QHash<const QObject*, QStringList> shown_;  // each properties dialog's paper as it opened
};

// The zoom the next preview opens at: the last one chosen in this run, 0 before any.
double& rememberedZoom();

}  // namespace tav::qt
