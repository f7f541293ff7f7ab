#pragma once

#include <QString>

#include "forms/report.h"
#include "qt/report_painter.h"

class QPrinter;

namespace tav::qt {

enum class PrintResult { Printed, Cancelled, Failed };

// What became of a print: how many pages went where, or why none did.
struct PrintOutcome {
    PrintResult result = PrintResult::Failed;
    int pages = 0;
    QString where;   // the printer's name, or the file a printer to file wrote
    QString reason;  // of a failure, in the print service's words where it gives them
};

// Prints the pages the printer asks for (all, or its from-to range), laid out for its paper.
// A printer to file paints into its file; a real printer gets the pages as one job handed to
// the print service, whose answer is checked, so a queue that refuses the job is a failure.
PrintOutcome printReport(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress = {});

}  // namespace tav::qt
