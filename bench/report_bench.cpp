// Times a listing of N rows shaped like the employee loan listing: building its rows, laying out
// every page, and painting it to a PDF file; prints the wall time of each and the peak memory.
// Usage: report_bench [N] [output.pdf]   (default: 100000, a temporary file removed afterwards)

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/report.h"
#include "forms/report_layout.h"
#include "qt/report_painter.h"
#include "text/mask.h"

using namespace tav;
using forms::Align;
using forms::ReportItem;

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system time: on a busy machine the wall time says more about the neighbours.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bands of the listing, positions in twips as the report is designed.
forms::ReportDocument listing() {
    forms::ReportDocument doc;
    doc.caption = "Employee List";
    doc.title = "ACME TRADING CORPORATION" + std::string(56, ' ') + "TAV DISKETTE" + std::string(41, ' ') +
                "06/30/2005\rKOR-TAV V .02" + std::string(46, ' ') +
                "DETAILED LISTING OF EMPLOYEES' LOANS\r.\t" + std::string(88, ' ') +
                "EMPLOYER NO : 12-3456789-7\r.\t" + std::string(90, ' ') + "BILLING MONTH : 06-2005";
    doc.reportHeader.height = 1095;
    doc.reportHeader.add(ReportItem::title({20, 45, 9765, 1050}));
    doc.pageHeader.height = 699;
    struct Caption {
        const char* text;
        int left, width;
    };
    for (Caption c : {Caption{"KOR Number", 55, 1155},
                      {"Employee Name", 1509, 1590},
                      {"Loan Type", 3695, 582},
                      {"Loan Date", 4634, 582},
                      {"Loan Amount", 5504, 714},
                      {"Penalty Amount", 6368, 714},
                      {"Total", 7383, 855},
                      {"Remarks", 8391, 855}})
        doc.pageHeader.add(ReportItem::label(c.text, {c.left, 120, c.width, 480})).wordWrap = true;
    doc.detail.height = 276;
    doc.detail.add(ReportItem::field("krno", {75, 0, 1250, 276}));
    doc.detail.add(ReportItem::field("empeename", {1365, 0, 2253, 276}));
    doc.detail.add(ReportItem::field("loantype", {3829, 0, 228, 276}));
    doc.detail.add(ReportItem::field("dategranted", {4539, 0, 804, 276}));
    doc.detail.add(ReportItem::field("lnamt", {5403, 0, 804, 276}, {}, Align::Right));
    doc.detail.add(ReportItem::field("penamt", {6324, 0, 795, 276}, "#,##0.00", Align::Right));
    doc.detail.add(ReportItem::field("pdamt", {7329, 0, 945, 276}, "#,##0.00", Align::Right));
    doc.detail.add(ReportItem::field("remarks", {8667, 0, 363, 276}));
    doc.reportFooter.height = 1020;
    doc.reportFooter.add(ReportItem::label("TOTAL NO. OF RECORDS = ", {360, 240, 2835, 276}));
    doc.reportFooter.add(ReportItem::field("count", {3285, 240, 1152, 276}));
    doc.reportFooter.add(ReportItem::label("TOTAL AMOUNT PAID = ", {5112, 240, 2463, 276}));
    doc.reportFooter.add(ReportItem::field("total", {7605, 240, 1155, 276}, "#,##0.00", Align::Right));
    return doc;
}

void addRows(forms::ReportDocument& doc, long rows) {
    static const char* surnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL", "REYES", "BAUTISTA", "GARCIA"};
    static const char* given[] = {"JUAN", "MARIA", "JOSÉ", "PATRICK", "ANA", "ROBERTO", "LUZ"};
    doc.data = forms::ReportData(
        {"krno", "empeename", "loantype", "dategranted", "lnamt", "penamt", "pdamt", "remarks"});
    doc.data.reserve(static_cast<std::size_t>(rows));
    long long hundredths = 0;
    for (long i = 0; i < rows; ++i) {
        char korno[24];
        std::snprintf(korno, sizeof korno, "%010ld", 100000000L + i * 7);
        char date[16];
        std::snprintf(date, sizeof date, "%02ld/%02ld/%02ld", i % 12 + 1, i % 28 + 1, i % 100);
        long penalty = (i * 13) % 10000;
        long paid = (i * 101) % 500000;
        hundredths += penalty + paid;
        doc.data.addRow({text::formatText(korno, "00-0000000-0"),
                         std::string(surnames[i % 7]) + ", " + given[(i / 7) % 7] + " " +
                             static_cast<char>('A' + i % 26) + ".",
                         i % 3 == 0 ? "C" : "S", date,
                         text::formatNumber(static_cast<double>(1000 + (i * 37) % 90000), "###,##0.00"),
                         text::plainNumber(penalty / 100.0), text::plainNumber(paid / 100.0),
                         i % 50 == 0   ? "H"
                         : i % 77 == 0 ? "T"
                                       : ""});
    }
    doc.values["count"] = std::to_string(rows);
    doc.values["total"] = text::plainNumber(static_cast<double>(hundredths) / 100.0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    bool keep = argc > 2;
    QString pdf = keep ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("report_bench.pdf");

    auto start = std::chrono::steady_clock::now();
    forms::ReportDocument doc = listing();
    addRows(doc, rows);
    double built = secondsSince(start);

    auto laying = std::chrono::steady_clock::now();
    forms::ReportLayout layout(doc);
    std::size_t items = 0;
    for (int n = 1; n <= layout.pageCount(); ++n) items += layout.page(n).items.size();
    double laidOut = secondsSince(laying);

    auto painting = std::chrono::steady_clock::now();
    try {
        qt::exportReportPdf(doc, pdf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    double painted = secondsSince(painting);
    double total = secondsSince(start);
    long size = static_cast<long>(QFileInfo(pdf).size());
    if (!keep) QFile::remove(pdf);

    std::printf("rows %ld  pages %d  items %zu\n", rows, layout.pageCount(), items);
    std::printf("build rows %.2f s  layout all pages %.2f s  PDF %.2f s  total %.2f s\n", built, laidOut,
                painted, total);
    std::printf("CPU %.2f s  PDF %.1f MB  peak memory %.1f MB\n", cpuSeconds(), size / 1e6,
                peakKilobytes() / 1024.0);
    return 0;
}
