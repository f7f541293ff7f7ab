#include "qt/report_print.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <exception>
#include <string>
#include <vector>

namespace tav::qt {

namespace {

struct Range {
    int first = 1;
    int last = 0;
};

Range rangeOf(const QPrinter& printer) {
    if (printer.printRange() == QPrinter::PageRange) return {printer.fromPage(), printer.toPage()};
    return {};
}

PrintOutcome failed(const QString& where, const QString& reason) {
    return {PrintResult::Failed, 0, where, reason};
}

// The print service's options for what the clerk chose in the print dialog.
std::vector<std::pair<std::string, std::string>> jobOptions(const QPrinter& printer) {
    std::vector<std::pair<std::string, std::string>> options;
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        options.emplace_back("multiple-document-handling", printer.collateCopies()
                                                               ? "separate-documents-collated-copies"
                                                               : "separate-documents-uncollated-copies");
    }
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
    if (size.id() != QPageSize::Custom) options.emplace_back("media", size.key().toStdString());
    return options;
}

PrintOutcome printToFile(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress) {
    const QString where = printer.outputFileName();
    Range range = rangeOf(printer);
    Painted painted;
    try {
        painted = paintReport(document, printer, printer.logicalDpiX(), printer.logicalDpiY(), range.first,
                              range.last, progress);
    } catch (const std::exception&) {
        return failed(where, QStringLiteral("The printer could not start the job."));
    }
    if (printer.printerState() == QPrinter::Error)
        return failed(where, QStringLiteral("The printer could not finish the job."));
    if (!painted.complete) return {PrintResult::Cancelled, painted.pages, where, {}};
    return {PrintResult::Printed, painted.pages, where, {}};
}

// The pages are laid out for the printer's paper in a PDF of our own and handed to the print
// service as one job: its answer says whether the queue took it.
PrintOutcome printToService(const forms::ReportDocument& document, QPrinter& printer,
                            const PageProgress& progress) {
    const QString where = printer.printerName();
    QTemporaryDir folder;
    if (!folder.isValid()) return failed(where, QStringLiteral("No temporary folder for the print job."));
    const QString pdf = folder.filePath(QStringLiteral("job.pdf"));
    Painted painted;
    try {
        QPdfWriter writer(pdf);
        writer.setResolution(forms::kTwipsPerInch);
        writer.setPageLayout(
            QPageLayout(printer.pageLayout().pageSize(), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(printer.docName());
        writer.setCreator(QStringLiteral("KOR TAV"));
        Range range = rangeOf(printer);
        painted = paintReport(document, writer, writer.logicalDpiX(), writer.logicalDpiY(), range.first,
                              range.last, progress);
    } catch (const std::exception& e) {
        return failed(where, QString::fromStdString(e.what()));
    }
    if (!painted.complete) return {PrintResult::Cancelled, 0, where, {}};

    std::vector<std::pair<std::string, std::string>> chosen = jobOptions(printer);
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : chosen)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // A printer's instance ("queue/instance") is printed through its queue.
    const std::string queue = where.section(u'/', 0, 0).toStdString();
    const int job = cupsPrintFile(queue.c_str(), pdf.toLocal8Bit().constData(),
                                  printer.docName().toStdString().c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0) return failed(where, QString::fromUtf8(cupsLastErrorString()));
    return {PrintResult::Printed, painted.pages, where, {}};
}

}  // namespace

PrintOutcome printReport(const forms::ReportDocument& document, QPrinter& printer,
                         const PageProgress& progress) {
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::PdfFormat) return printToFile(document, printer, progress);
    return printToService(document, printer, progress);
}

}  // namespace tav::qt
