#pragma once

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

// After the print dialog was accepted. The dialog presets the print queue's default paper
// (often A4) while the preview shows Letter, so a paper is kept only when the clerk accepted
// the dialog's page properties; otherwise the pages go on the preview's Letter.
void keepPreviewPaperUnlessPicked(const QDialog& printDialog, QPrinter& printer);

// The zoom the next preview opens at: the last one chosen in this run, 0 before any.
double& rememberedZoom();

}  // namespace tav::qt
