#pragma once

#include <QString>
#include <functional>
#include <string>

#include "forms/report_layout.h"

class QPainter;
class QPageLayout;
class QPagedPaintDevice;

namespace tav::qt {

// The installed face the reports draw `family` in: for Arial, a face with Arial's metrics.
QString reportFaceFor(const std::string& family);

// Paints a laid-out page. The painter's origin is the paper's top left corner; `dpiX` and
// `dpiY` are the device's resolution, by which twips become device units.
void paintReportPage(QPainter& painter, const forms::ReportPage& page, double dpiX, double dpiY);

// The paper of a page layout with the report margins (half an inch).
forms::PageSetup reportPageSetup(const QPageLayout& layout);

// Told before the first page and after each page: the pages painted so far and how many are
// to be painted in all. Returning false stops the painting.
using PageProgress = std::function<bool(int painted, int total)>;

struct Painted {
    int pages = 0;
    bool complete = true;  // false when the progress stopped it
};

// Paints the pages of the document on the device, from `firstPage` to `lastPage` (from 1; 0 for
// the last), a new page between each. The device's painting origin must be the paper corner.
// Throws std::runtime_error when the device cannot be painted on.
Painted paintReport(const forms::ReportDocument& document, QPagedPaintDevice& device, double dpiX,
                    double dpiY, int firstPage = 1, int lastPage = 0, const PageProgress& progress = {});

// Writes the document as a PDF on Letter paper, owner-only (0600), through a temporary file
// renamed over `path` once complete; a link standing at `path` is replaced, never written
// through. Returns false, leaving `path` as it was, when the progress stopped it. Throws
// std::runtime_error when the file cannot be written.
bool exportReportPdf(const forms::ReportDocument& document, const QString& path,
                     const PageProgress& progress = {});

}  // namespace tav::qt
