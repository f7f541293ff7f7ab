// Times the employee loan listing of a loan table of N rows: filling a fresh database, reading the
// listing's rows from it, laying out every page, and painting it to a PDF file; prints the wall
// time of each and the peak memory.
// Usage: report_bench [N] [output.pdf]   (default: 100000, a temporary file removed afterwards)

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/report.h"
#include "forms/report_layout.h"
#include "loan_table.h"
#include "qt/report_painter.h"
#include "qt/report_view.h"
#include "reports/employee_list.h"
#include "store/database.h"
#include "store/schema.h"

using namespace tav;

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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    bool keep = argc > 2;
    QString pdf = keep ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("report_bench.pdf");
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::filesystem::path program = folder.path().toStdString();

    auto filling = std::chrono::steady_clock::now();
    bench::fillLoanTable(program, rows);
    double filled = secondsSince(filling);
    long fillPeak = peakKilobytes();

    auto start = std::chrono::steady_clock::now();
    forms::ReportDocument doc;
    {
        store::Database db = store::openLoanDatabase(program);
        doc = reports::employeeListReport(
            reports::employeeListTitle("ACME TRADING CORPORATION", "1234567897", "062005", {2005, 6, 30}),
            reports::employeeListing(db));
    }
    double built = secondsSince(start);

    auto laying = std::chrono::steady_clock::now();
    forms::ReportLayout layout(doc);
    std::size_t items = 0;
    int withoutCaptions = 0;
    for (int n = 1; n <= layout.pageCount(); ++n) {
        forms::ReportPage page = layout.page(n);
        items += page.items.size();
        bool captions = std::any_of(page.items.begin(), page.items.end(),
                                    [](const forms::PlacedItem& p) { return p.text == "KOR Number"; });
        if (!captions) ++withoutCaptions;
    }
    double laidOut = secondsSince(laying);

    // What the preview window does before it shows: lay out and paint the pages in sight.
    auto previewing = std::chrono::steady_clock::now();
    int previewPages = 0;
    {
        qt::ReportPagesView view(doc);
        view.resize(800, 1000);
        view.fitWidth();
        QImage first = view.viewport()->grab().toImage();
        previewPages = view.pageCount();
        if (first.isNull()) {
            std::fprintf(stderr, "the preview painted nothing\n");
            return 1;
        }
    }
    double previewed = secondsSince(previewing);

    auto painting = std::chrono::steady_clock::now();
    try {
        qt::exportReportPdf(doc, pdf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    double painted = secondsSince(painting);
    double total = secondsSince(start) - previewed;
    long size = static_cast<long>(QFileInfo(pdf).size());
    if (!keep) QFile::remove(pdf);

    std::printf("rows %ld  pages %d  items %zu  pages without the column captions %d\n", rows,
                layout.pageCount(), items, withoutCaptions);
    std::printf("fill database %.2f s (peak %.1f MB)\n", filled, fillPeak / 1024.0);
    std::printf("query and build rows %.2f s  layout all pages %.2f s  PDF %.2f s  total %.2f s\n", built,
                laidOut, painted, total);
    std::printf("preview of the first page (of %d) %.3f s\n", previewPages, previewed);
    std::printf("CPU %.2f s  PDF %.1f MB  peak memory %.1f MB\n", cpuSeconds(), size / 1e6,
                peakKilobytes() / 1024.0);
    return withoutCaptions == 0 ? 0 : 1;
}
