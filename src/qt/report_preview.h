#pragma once

#include "forms/report.h"

class QWidget;

namespace tav::qt {

// The report's preview window, modal over `parent`: the pages at a zoom, printing to a
// real printer, and "Export to PDF...". Returns when the window is closed.
void runReportPreview(QWidget* parent, const forms::ReportDocument& document);

}  // namespace tav::qt
