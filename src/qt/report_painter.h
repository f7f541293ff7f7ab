#pragma once

#include <QString>
#include <string>

#include "forms/report_layout.h"

class QPainter;
class QPageLayout;
class QPagedPaintDevice;
class QPrinter;

namespace tav::qt {

// The installed face the reports draw `family` in: for Arial, a face with Arial's metrics.
QString reportFaceFor(const std::string& family);

// Paints a laid-out page. The painter's origin is the paper's top left corner; `dpiX` and
// `dpiY` are the device's resolution, by which twips become device units.
void paintReportPage(QPainter& painter, const forms::ReportPage& page, double dpiX, double dpiY);

// The paper of a page layout with the report margins (half an inch).
forms::PageSetup reportPageSetup(const QPageLayout& layout);

// Paints the pages of the document on the device, from `firstPage` to `lastPage` (from 1; 0 for
// the last), a new page between each. The device's painting origin must be the paper corner.
void paintReport(const forms::ReportDocument& document, QPagedPaintDevice& device, double dpiX, double dpiY,
                 int firstPage = 1, int lastPage = 0);

// Prints on the printer the pages it asks for (all, or its from-to range), on its paper.
void printReport(const forms::ReportDocument& document, QPrinter& printer);

// Writes the document as a PDF on Letter paper. The file is replaced only once it is complete.
// Throws std::runtime_error when the file cannot be written.
void exportReportPdf(const forms::ReportDocument& document, const QString& path);

}  // namespace tav::qt
