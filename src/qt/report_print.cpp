/*
 * Prints a report either straight into the file that a print-to-file printer names or, for a real
 * printer, by painting the chosen pages into a PDF in a temporary folder and submitting that file
 * to the print service. printReport picks the path. Both paths call paintReport with the dialog's
 * page range and turn its result into a PrintOutcome of Printed, Cancelled or Failed, with a
 * sentence for the clerk. The service is a PrintService of four functions held in one static
 * instance. The system one binds them to libcups functions that are looked up once, on first use,
 * and then shared by every later call.
 */
#include "qt/report_print.h"

#include <cups/cups.h>
#include <cups/http.h>
#include <cups/ipp.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <exception>
#include <string>
#include <vector>

#include "platform/process.h"
#include "qt/print_messages.h"

namespace tav::qt {

namespace {

// Pages to paint, counted from 1. The default pair {1, 0} is what rangeOf passes on when the
// dialog chose no from-to range.
struct Range {
    int first = 1;
    int last = 0;
};

Range rangeOf(const QPrinter& printer) {
    if (printer.printRange() == QPrinter::PageRange) return {printer.fromPage(), printer.toPage()};
    return {};
}

namespace msg = print_messages;

PrintOutcome outcome(PrintResult result, int pages, const QString& where) {
    PrintOutcome o;
    o.result = result;
    o.pages = pages;
    o.where = where;
    return o;
}

// A failure always reports 0 pages. reason is a clerk's sentence from print_messages, and
// systemWords carries the service's or the system's own text when there is any.
PrintOutcome failed(const QString& where, const char* reason, const QString& systemWords = {}) {
    PrintOutcome o = outcome(PrintResult::Failed, 0, where);
    o.reason = QString::fromUtf8(reason);
    o.systemWords = systemWords;
    return o;
}

// Other and None both fall to the generic not-taken sentence.
const char* sentenceFor(Submitted::Refusal refusal) {
    switch (refusal) {
        case Submitted::Refusal::ServiceGone:
            return msg::kServiceGone;
        case Submitted::Refusal::Refusing:
            return msg::kRefusing;
        case Submitted::Refusal::PrinterGone:
            return msg::kPrinterGone;
        case Submitted::Refusal::NotAllowed:
            return msg::kNotAllowed;
        default:
            return msg::kNotTaken;
    }
}

// The print service's library, loaded by the first print job rather than linked: linked, it and
// the libraries it brings (TLS, Kerberos, service discovery) were a tenth to a quarter of every start-up.
#define TAV_CUPS_FUNCTIONS(F)                                                                  \
    F(httpConnect2) F(httpClose) F(cupsServer) F(ippPort) F(cupsEncryption) F(cupsGetNamedDest) \
    F(cupsGetOption) F(cupsFreeDests) F(cupsAddOption) F(cupsPrintFile) F(cupsFreeOptions)      \
    F(cupsLastError) F(cupsLastErrorString)

// Holds one pointer per function in TAV_CUPS_FUNCTIONS, each typed from the library's own
// declaration through decltype, so every call through it is checked against cups.h. All pointers
// stay null when the library did not load.
struct Cups {
#define TAV_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    TAV_CUPS_FUNCTIONS(TAV_CUPS_MEMBER)
#undef TAV_CUPS_MEMBER
    std::string error;  // why it could not be loaded; empty when it was
};

// The function-local static is built once, on the first call, so the library is loaded only when
// something first asks for it. error keeps just the first problem: a load failure returns before
// any binding, and a missing symbol leaves that pointer null while later symbols still bind.
const Cups& cups() {
    static const Cups loaded = [] {
        Cups c;
        void* library = platform::loadLibrary("libcups.so.2", c.error);
        if (library == nullptr) return c;
#define TAV_CUPS_BIND(name)                                                                        \
    c.name = reinterpret_cast<decltype(&::name)>(platform::librarySymbol(library, #name));        \
    if (c.name == nullptr && c.error.empty()) c.error = "libcups.so.2 has no " #name;
        TAV_CUPS_FUNCTIONS(TAV_CUPS_BIND)
#undef TAV_CUPS_BIND
        return c;
    }();
    return loaded;
}

// Every caller checks this before calling through a pointer. An empty error means the library
// loaded and every symbol was found.
bool cupsLoaded() { return cups().error.empty(); }

// The print service answers on its socket; when nothing answers there it is not running.
bool cupsRunning() {
    if (!cupsLoaded()) return false;
    const Cups& c = cups();
    // Opens a connection to the configured server and port and closes it at once. The 1 asks for
    // blocking I/O, and the connection attempt waits at most 3000 ms.
    http_t* http = c.httpConnect2(c.cupsServer(), c.ippPort(), nullptr, AF_UNSPEC, c.cupsEncryption(), 1, 3000,
                                  nullptr);
    if (http == nullptr) return false;
    c.httpClose(http);
    return true;
}

QueueState cupsQueue(const QString& queue) {
    QueueState state;
    // With no library, or no destination of that name, the default QueueState comes back: not
    // paused and accepting.
    if (!cupsLoaded()) return state;
    const Cups& c = cups();
    cups_dest_t* dest = c.cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    if (dest == nullptr) return state;
    const char* printerState = c.cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = c.cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // IPP's printer-state 5 is "stopped": the queue is paused and holds its jobs.
    state.paused = printerState != nullptr && std::string(printerState) == "5";
    // A missing printer-is-accepting-jobs option counts as accepting; only the exact text "false"
    // means the queue refuses jobs.
    state.accepting = accepting == nullptr || std::string(accepting) != "false";
    // The option strings point into dest, so they are read before it is freed.
    c.cupsFreeDests(1, dest);
    return state;
}

Submitted cupsSubmit(const QString& queue, const QString& pdf, const QString& title, const JobOptions& chosen) {
    if (!cupsLoaded())
        return {0, Submitted::Refusal::ServiceGone, QString::fromStdString(cups().error)};
    const Cups& c = cups();
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption returns the new count and may move the array, so count is carried from call to
    // call and the array is freed once, after the print.
    for (const auto& [name, value] : chosen) count = c.cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // The PDF path is passed in the local 8-bit encoding because it is a file name; the queue name
    // is passed in UTF-8.
    const int job = c.cupsPrintFile(queue.toUtf8().constData(), pdf.toLocal8Bit().constData(),
                                    title.toStdString().c_str(), count, options);
    c.cupsFreeOptions(count, options);
    // Any non-zero job number is success. On 0, the library's last error decides the refusal.
    if (job != 0) return {job, Submitted::Refusal::None, {}};
    const ipp_status_t status = c.cupsLastError();
    // The refusal starts as Other, with the library's own text kept as systemWords, and the status
    // then narrows it. A status that matches none of the named cases counts as ServiceGone only
    // when a fresh connection to the server also fails.
    Submitted refused{0, Submitted::Refusal::Other, QString::fromUtf8(c.cupsLastErrorString())};
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        refused.refusal = Submitted::Refusal::Refusing;
    else if (status == IPP_STATUS_ERROR_NOT_FOUND)
        refused.refusal = Submitted::Refusal::PrinterGone;
    else if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED)
        refused.refusal = Submitted::Refusal::NotAllowed;
    else if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !cupsRunning())
        refused.refusal = Submitted::Refusal::ServiceGone;
    return refused;
}

// The print service's options for what the clerk chose in the print dialog.
JobOptions jobOptions(const QPrinter& printer) {
    JobOptions options;
    // Copies and collation are sent only for more than one copy; with one copy neither option is
    // set, so the queue's defaults apply.
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        options.emplace_back("multiple-document-handling", printer.collateCopies()
                                                               ? "separate-documents-collated-copies"
                                                               : "separate-documents-uncollated-copies");
    }
    // DuplexAuto sends no sides option, leaving the queue's own default. The three fixed choices
    // map to IPP's sides keywords.
    switch (printer.duplex()) {
        case QPrinter::DuplexLongSide:
            options.emplace_back("sides", "two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            options.emplace_back("sides", "two-sided-short-edge");
            break;
        case QPrinter::DuplexNone:
            options.emplace_back("sides", "one-sided");
            break;
        case QPrinter::DuplexAuto:
            break;
    }
    QPageSize size = printer.pageLayout().pageSize();
    // A custom paper size sends no media option; a standard size is sent by its QPageSize key.
    if (size.id() != QPageSize::Custom) options.emplace_back("media", size.key().toStdString());
    return options;
}

PrintOutcome printToFile(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress) {
    const QString where = printer.outputFileName();
    // Qt's printer writes the file itself, so its from-to range is honoured by painting only those
    // pages.
    Range range = rangeOf(printer);
    Painted painted;
    try {
        painted = paintReport(document, printer, printer.logicalDpiX(), printer.logicalDpiY(), range.first,
                              range.last, progress);
    } catch (const std::exception&) {
        return failed(where, msg::kCannotStart);
    }
    // The Error state is checked before cancellation, so a file that could not be finished is
    // reported as a failure even if painting also stopped early.
    if (printer.printerState() == QPrinter::Error) return failed(where, msg::kCannotFinish);
    // An incomplete paint counts as a cancel, and the pages painted so far are still reported.
    if (!painted.complete) return outcome(PrintResult::Cancelled, painted.pages, where);
    return outcome(PrintResult::Printed, painted.pages, where);
}

// The pages are laid out for the printer's paper in a PDF of our own and handed to the print
// service as one job: its answer says whether the queue took it.
PrintOutcome printToService(const forms::ReportDocument& document, QPrinter& printer,
                            const PageProgress& progress) {
    PrintService& service = printService();
    const QString where = service.printerOf(printer);
    // The folder and job.pdf in it are removed when this function returns, so submit must be done
    // with the file by then.
    QTemporaryDir folder;
    if (!folder.isValid()) return failed(where, msg::kNoJobFile, folder.errorString());
    const QString pdf = folder.filePath(QStringLiteral("job.pdf"));
    Painted painted;
    try {
        QPdfWriter writer(pdf);
        // With the resolution set to twips per inch, the writer's logical DPI handed to
        // paintReport equals forms::kTwipsPerInch.
        writer.setResolution(forms::kTwipsPerInch);
        writer.setPageLayout(
            QPageLayout(printer.pageLayout().pageSize(), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(printer.docName());
        writer.setCreator(QStringLiteral("KOR TAV"));
        Range range = rangeOf(printer);
        painted = paintReport(document, writer, writer.logicalDpiX(), writer.logicalDpiY(), range.first,
                              range.last, progress);
    } catch (const std::exception& e) {
        return failed(where, msg::kNoJobFile, QString::fromStdString(e.what()));
    }
    // A cancel during painting submits nothing and reports 0 pages, because none reached the
    // printer.
    if (!painted.complete) return outcome(PrintResult::Cancelled, 0, where);

    // A printer's instance ("queue/instance") is printed through its queue.
    const QString queue = where.section(u'/', 0, 0);
    // The instance part after '/' is dropped, so "office/draft" is submitted to queue "office".
    // The options still come from the dialog's printer.
    const Submitted submitted = service.submit(queue, pdf, printer.docName(), jobOptions(printer));
    // A job number of 0 is a refusal. where keeps the full name, including any instance.
    if (submitted.job == 0) return failed(where, sentenceFor(submitted.refusal), submitted.systemWords);
    PrintOutcome printed = outcome(PrintResult::Printed, painted.pages, where);
    // The queue is asked only after it took the job. A paused queue still holds the job, so the
    // outcome stays Printed, with waits set.
    printed.waits = service.queue(queue).paused;
    return printed;
}

}  // namespace

PrintService systemPrintService() {
    return {cupsRunning, [](const QPrinter& printer) { return printer.printerName(); }, cupsQueue, cupsSubmit};
}

PrintService& printService() {
    // Returned by reference, so assigning to its members changes the service that every later
    // print uses.
    static PrintService service = systemPrintService();
    return service;
}

PrintOutcome printReport(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress) {
    // Full-page mode puts the printer's origin at the paper's corner rather than at its printable
    // area.
    printer.setFullPage(true);
    // Only a PDF printer with a file name prints to a file. Any other printer, including a PDF
    // printer with no file name, goes through the service.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printToFile(document, printer, progress);
    return printToService(document, printer, progress);
}

}  // namespace tav::qt
