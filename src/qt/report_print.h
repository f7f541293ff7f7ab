#pragma once

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/report.h"
#include "qt/report_painter.h"

class QPrinter;

namespace tav::qt {

enum class PrintResult { Printed, Cancelled, Failed };

// What became of a print: how many pages went where, or why none did.
struct PrintOutcome {
    PrintResult result = PrintResult::Failed;
    int pages = 0;
    QString where;        // the printer's name, or the file a printer to file wrote
    QString reason;       // of a failure, in a clerk's words
    QString systemWords;  // of a failure, the print service's or the system's own words, if any
    bool waits = false;   // printed to a paused queue: the job waits there until it is resumed
};

// A print queue as the print service reports it.
struct QueueState {
    bool paused = false;
    bool accepting = true;
};

// The print service's answer to a job: its number, or 0 with why not.
struct Submitted {
    enum class Refusal { None, ServiceGone, Refusing, PrinterGone, NotAllowed, Other };
    int job = 0;
    Refusal refusal = Refusal::None;
    QString systemWords;
};

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The print service, through libcups; a stand-in can be put here.
struct PrintService {
    std::function<bool()> running;
    // The printer the print dialog chose, as the service names it ("queue" or "queue/instance").
    std::function<QString(const QPrinter& printer)> printerOf;
    std::function<QueueState(const QString& queue)> queue;
    std::function<Submitted(const QString& queue, const QString& pdf, const QString& title,
                            const JobOptions& options)>
        submit;
};
PrintService& printService();
// The one that speaks to the system's print service.
PrintService systemPrintService();

// Prints the pages the printer asks for (all, or its from-to range), laid out for its paper.
// A printer to file paints into its file; a real printer gets the pages as one job handed to
// the print service, whose answer is checked, so a queue that refuses the job is a failure.
PrintOutcome printReport(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress = {});

}  // namespace tav::qt
