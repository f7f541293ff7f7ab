// Times the employee loan listing of a loan table of N rows: filling a fresh database, reading the
// listing's rows from it, laying out every page, and painting it to a PDF file; prints the wall
// time of each and the peak memory. Beside it, the time from the key to the preview's first page
// against a minimal Qt program that fetches and paints that one page. Each side runs in a child
// forked from the bench once the table is filled, so each peak memory is its own from the same start.
// Usage: report_bench [N] [output.pdf]   (default: 100000, a temporary file removed afterwards)

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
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

constexpr double kFirstPageTarget = 0.3;  // seconds from the key to the preview's first page
constexpr int kRowsOnFirstPage = 48;       // as the listing's pages hold (2,084 pages of 100,000 rows)

// The minimal Qt program: the first page's rows fetched alone, in the listing's order, and painted
// as lines of text on a page-sized image, through the SQLite library and QPainter, nothing else.
int minimalFirstPage(int argc, char** argv, const std::filesystem::path& program) {
    QApplication app(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((program / store::kDatabaseFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return 1;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT korno, surname || ', ' || givenname || ' ' || midinit || '.', loantype, "
                       "dategranted, loanamount, penaltyamount, amountpaid, remarks FROM tavtrndat ORDER BY "
                       "korno, rowid LIMIT ?",
                       -1, &query, nullptr);
    sqlite3_bind_int(query, 1, kRowsOnFirstPage);
    QImage page(816, 1056, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawText(40, 40, "DETAILED LISTING OF EMPLOYEES' LOANS");
    int y = 100, drawn = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        int x = 40;
        for (int c = 0; c < 8; ++c, x += 95)
            painter.drawText(x, y, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, c))));
        y += 18;
        ++drawn;
    }
    painter.end();
    sqlite3_finalize(query);
    sqlite3_close(db);
    const double took = secondsSince(start);
    std::printf("minimal Qt program: first page (%d rows) fetched and painted %.3f s\n", drawn, took);
    std::fflush(stdout);
    return drawn > 0 ? 0 : 1;
}

// Runs `side` in a child and prints the child's peak resident memory; its exit status back.
template <class Side>
int inChild(const char* name, Side&& side) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = side();
        std::fflush(stdout);  // _Exit flushes nothing
        std::_Exit(status);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("%s: peak memory %.1f MB\n", name, usage.ru_maxrss / 1024.0);
    std::fflush(stdout);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int programSide(int argc, char** argv, const std::filesystem::path& program, long rows, const QString& pdf,
                bool keep);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
    std::printf("fill database %.2f s (peak %.1f MB; each side below starts from this process)\n",
                secondsSince(filling), peakKilobytes() / 1024.0);
    const int minimal = inChild("minimal Qt program", [&] { return minimalFirstPage(argc, argv, program); });
    const int ours = inChild("kortav", [&] { return programSide(argc, argv, program, rows, pdf, keep); });
    return minimal == 0 && ours == 0 ? 0 : 1;
}

namespace {

int programSide(int argc, char** argv, const std::filesystem::path& program, long rows, const QString& pdf,
                bool keep) {
    QApplication app(argc, argv);
    auto start = std::chrono::steady_clock::now();
    // As the Employee File option builds it: the count and total from the kept totals, the rows
    // read a page at a time as the pages are laid out.
    reports::EmployeeList list = reports::employeeList(program, "ACME TRADING CORPORATION", "1234567897",
                                                       "062005", {2005, 6, 30});
    if (list.kind != reports::EmployeeList::Kind::Ready) {
        std::fprintf(stderr, "%s\n", list.message.c_str());
        return 1;
    }
    const forms::ReportDocument& doc = list.document;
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
    // What the clerk waits for: the rows read and built, then the preview's first page.
    const double firstPage = built + previewed;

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
    std::printf("query and build rows %.2f s  layout all pages %.2f s  PDF %.2f s  total %.2f s\n", built,
                laidOut, painted, total);
    std::printf("preview of the first page (of %d) %.3f s\n", previewPages, previewed);
    std::printf("from the key to the first page (query and rows, then the preview) %.3f s; target within "
                "%.1f s: %s\n",
                firstPage, kFirstPageTarget, firstPage <= kFirstPageTarget ? "met" : "not met");
    std::printf("CPU %.2f s  PDF %.1f MB  peak memory %.1f MB\n", cpuSeconds(), size / 1e6,
                peakKilobytes() / 1024.0);
    return withoutCaptions == 0 ? 0 : 1;
}

}  // namespace
