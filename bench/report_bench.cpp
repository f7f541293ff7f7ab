// Times the employee loan listing of a loan table of N rows: filling a fresh database, reading the
// listing's rows from it, laying out every page, and painting it to a PDF file; prints the wall
// time of each and the peak memory. Beside the program, minimal Qt programs in the bench: one that
// fetches and paints the first page (against the key to the preview's first page), one that draws
// the same pages to a PDF (against the whole PDF export). Each side runs in a child forked from the
// bench once the table is filled, so each peak memory is its own from the same start. Last, the
// real preview window opened and closed ten times, with the resident memory after each.
// Usage: report_bench [N] [output.pdf]   (default: 100000, a temporary file removed afterwards)
//        REPORT_BENCH_ONLY=kortav|minimal report_bench N out.pdf   one side's PDF alone, to profile

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/report.h"
#include "forms/report_layout.h"
#include "loan_table.h"
#include "qt/report_painter.h"
#include "qt/report_preview.h"
#include "qt/report_view.h"
#include "qt/text_advances.h"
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

constexpr double kPdfTarget = 1.1;     // the whole PDF export against the Qt floor
constexpr double kMemoryTarget = 1.5;  // peak memory against the minimal Qt program's
constexpr long kPreviewGrowthKb = 5 * 1024;  // ten previews opened and closed

// The listing's pages as the program lays them out on Letter paper with half-inch margins, in
// twips, which are the PDF's device units on both sides.
constexpr int kMargin = 720;
constexpr int kBody = 15840 - 2 * kMargin;
constexpr int kTitleHeight = 1095, kCaptionsHeight = 699, kRowHeight = 276, kFooterHeight = 360,
              kTotalsHeight = 1020;
constexpr long kFirstRows = (kBody - kTitleHeight - kCaptionsHeight - kFooterHeight) / kRowHeight;
constexpr long kLaterRows = (kBody - kCaptionsHeight - kFooterHeight) / kRowHeight;

// "12345.60" -> "12,345.60"
QString grouped(const char* plain) {
    std::string s(plain);
    long dot = static_cast<long>(std::min(s.find('.'), s.size()));
    const long sign = !s.empty() && s[0] == '-' ? 1 : 0;
    for (long at = dot - 3; at > sign; at -= 3) s.insert(static_cast<std::size_t>(at), 1, ',');
    return QString::fromLatin1(s);
}

// The minimal Qt program for the whole PDF: the same pages as the listing's (the same strings at
// the same places in the same font, the same page size and count), the rows read a page at a time
// in the listing's order through the SQLite library, drawn with QPainter on a QPdfWriter.
int minimalPdf(int argc, char** argv, const std::filesystem::path& program, const QString& pdf) {
    QApplication app(argc, argv);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((program / store::kDatabaseFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return 1;
    sqlite3_stmt* totals = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowcount, penaltycents + paidcents FROM tavtrntot WHERE id = 1", -1,
                       &totals, nullptr);
    if (sqlite3_step(totals) != SQLITE_ROW) return 1;
    const long rows = static_cast<long>(sqlite3_column_int64(totals, 0));
    const std::string total = std::to_string(sqlite3_column_int64(totals, 1) / 100) + "." +
                              std::string(sqlite3_column_int64(totals, 1) % 100 < 10 ? "0" : "") +
                              std::to_string(sqlite3_column_int64(totals, 1) % 100);
    sqlite3_finalize(totals);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT substr(korno, 1, 2) || '-' || substr(korno, 3, 7) || '-' || substr(korno, 10, 1), "
                       "surname || ', ' || givenname || ' ' || midinit || '.', loantype, dategranted, "
                       "printf('%.2f', loanamount), printf('%.2f', penaltyamount), printf('%.2f', amountpaid), "
                       "remarks, korno, rowid FROM tavtrndat WHERE (korno, rowid) > (?, ?) "
                       "ORDER BY korno, rowid LIMIT ?",
                       -1, &query, nullptr);

    int pages = 1;
    long used = kTitleHeight + kCaptionsHeight + std::min(rows, kFirstRows) * kRowHeight;
    if (rows > kFirstRows) {
        const long more = (rows - kFirstRows + kLaterRows - 1) / kLaterRows;
        pages += static_cast<int>(more);
        used = kCaptionsHeight + (rows - kFirstRows - (more - 1) * kLaterRows) * kRowHeight;
    }
    if (used + kTotalsHeight > kBody - kFooterHeight) ++pages;

    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("Employee List"));
    writer.setCreator(QStringLiteral("KOR TAV"));
    auto font = [](int pixels, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    const QFont plain = font(160, false), bold = font(160, true);
    QPainter painter(&writer);
    qt::Advances width(plain, &writer);
    const qreal ascent = width.ascent();
    const QString title = QStringLiteral("ACME TRADING CORPORATION") + QString(56, u' ') +
                          QStringLiteral("TAV DISKETTE") + QString(41, u' ') +
                          QStringLiteral("06/30/2005\nKOR-TAV V .02") + QString(46, u' ') +
                          QStringLiteral("DETAILED LISTING OF EMPLOYEES' LOANS\n.       ") + QString(88, u' ') +
                          QStringLiteral("EMPLOYER NO : 12-3456789-7\n.       ") + QString(90, u' ') +
                          QStringLiteral("BILLING MONTH : 06-2005");
    struct Caption {
        const char* text;
        int left, width;
    };
    const Caption captions[] = {{"KOR Number", 55, 1155},    {"Employee Name", 1509, 1590},
                                {"Loan Type", 3695, 582},    {"Loan Date", 4634, 582},
                                {"Loan Amount", 5504, 714},  {"Penalty Amount", 6368, 714},
                                {"Total", 7383, 855},        {"Remarks", 8391, 855}};
    const QString owner = QStringLiteral("EMPLOYER NO : 12-3456789-7    BILLING MONTH : 06-2005");
    auto right = [&](const QString& text, int left, int boxWidth, qreal baseline) {
        painter.drawText(QPointF(kMargin + left + boxWidth - width.width(text), baseline), text);
    };
    auto column = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, c)),
                                 sqlite3_column_bytes(query, c));
    };
    std::string lastKorno;
    sqlite3_int64 lastRowid = 0;
    long drawn = 0;
    for (int n = 1; n <= pages; ++n) {
        if (n > 1) writer.newPage();
        int y = kMargin;
        painter.setFont(plain);
        if (n == 1) {
            painter.drawText(QRect(kMargin + 20, y + 45, 9765, 1050), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                             title);
            y += kTitleHeight;
        }
        painter.setFont(bold);
        for (const Caption& c : captions)
            painter.drawText(QRect(kMargin + c.left, y + 120, c.width, 480),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextWordWrap,
                             QString::fromLatin1(c.text));
        y += kCaptionsHeight;
        painter.setFont(plain);
        if (drawn < rows) {
            sqlite3_bind_text(query, 1, lastKorno.c_str(), static_cast<int>(lastKorno.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(query, 2, lastRowid);
            sqlite3_bind_int64(query, 3, n == 1 ? kFirstRows : kLaterRows);
            while (sqlite3_step(query) == SQLITE_ROW) {
                const qreal baseline = y + ascent;
                painter.drawText(QPointF(kMargin + 75, baseline), column(0));
                QString name = column(1);
                if (width.width(name) <= 2253) {
                    painter.drawText(QPointF(kMargin + 1365, baseline), name);
                } else {  // a point smaller at a time down to 6, then cut, as the program fits a long name
                    QFont smaller = plain;
                    qreal wide = 0;
                    for (int points = 7; points >= 6; --points) {
                        smaller = font(points * 20, false);
                        wide = QFontMetricsF(smaller, &writer).horizontalAdvance(name);
                        if (wide <= 2253) break;
                    }
                    while (!name.isEmpty() && wide > 2253) {
                        name.chop(1);
                        wide = QFontMetricsF(smaller, &writer).horizontalAdvance(name);
                    }
                    painter.setFont(smaller);
                    painter.drawText(QPointF(kMargin + 1365, baseline), name);
                    painter.setFont(plain);
                }
                painter.drawText(QPointF(kMargin + 3829, baseline), column(2));
                painter.drawText(QPointF(kMargin + 4539, baseline), column(3));
                right(grouped(reinterpret_cast<const char*>(sqlite3_column_text(query, 4))), 5403, 804, baseline);
                right(grouped(reinterpret_cast<const char*>(sqlite3_column_text(query, 5))), 6324, 795, baseline);
                right(grouped(reinterpret_cast<const char*>(sqlite3_column_text(query, 6))), 7329, 945, baseline);
                painter.drawText(QPointF(kMargin + 8667, baseline), column(7));
                lastKorno.assign(reinterpret_cast<const char*>(sqlite3_column_text(query, 8)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(query, 8)));
                lastRowid = sqlite3_column_int64(query, 9);
                y += kRowHeight;
                ++drawn;
            }
            sqlite3_reset(query);
        }
        if (n == pages) {
            const qreal baseline = y + 240 + ascent;
            painter.drawText(QPointF(kMargin + 360, baseline), QStringLiteral("TOTAL NO. OF RECORDS = "));
            painter.drawText(QPointF(kMargin + 3285, baseline), QString::number(rows));
            painter.drawText(QPointF(kMargin + 5112, baseline), QStringLiteral("TOTAL AMOUNT PAID = "));
            right(grouped(total.c_str()), 7605, 1155, baseline);
        }
        const qreal footer = 15840 - kMargin - kFooterHeight + 60 + ascent;
        painter.drawText(QPointF(kMargin + 55, footer), owner);
        right(QStringLiteral("Page %1 of %2").arg(n).arg(pages), 6246, 3000, footer);
    }
    painter.end();
    sqlite3_finalize(query);
    sqlite3_close(db);
    return drawn == rows ? 0 : 1;
}

// The program's whole PDF export, as the preview's "Export to PDF..." does it: the listing built as
// the Employee File option builds it, then exportReportPdf.
int programPdf(int argc, char** argv, const std::filesystem::path& program, const QString& pdf) {
    QApplication app(argc, argv);
    reports::EmployeeList list = reports::employeeList(program, "ACME TRADING CORPORATION", "1234567897",
                                                       "062005", {2005, 6, 30});
    if (list.kind != reports::EmployeeList::Kind::Ready) return 1;
    try {
        qt::exportReportPdf(list.document, pdf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The real preview window over the listing, opened as the Employee File option opens it and
// closed once it has shown its first page, ten times; the resident memory before and after each.
int previewTenTimes(int argc, char** argv, const std::filesystem::path& program) {
    QApplication app(argc, argv);
    // The offscreen platform says this of every window it shows.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.contains(QStringLiteral("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const long fresh = residentKilobytes();
    // The clerk asks for the preview from a window that is up: a window of the same widgets shown
    // and painted first, so the styles and fonts the widgets load once are in both figures.
    {
        QWidget menu;
        auto* label = new QLabel(QStringLiteral("Employee File"), &menu);
        auto* button = new QPushButton(QStringLiteral("Close"), &menu);
        button->move(0, 40);
        label->show();
        menu.resize(400, 300);
        menu.show();
        QCoreApplication::processEvents();
        (void)menu.grab();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long before = residentKilobytes();
    std::vector<long> after;
    for (int i = 0; i < 10; ++i) {
        reports::EmployeeList list = reports::employeeList(program, "ACME TRADING CORPORATION", "1234567897",
                                                           "062005", {2005, 6, 30});
        if (list.kind != reports::EmployeeList::Kind::Ready) return 1;
        bool closed = false;
        QTimer::singleShot(500, [&closed] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                window->close();
                closed = true;
            }
        });
        qt::runReportPreview(nullptr, list.document);
        if (!closed) {
            std::fprintf(stderr, "the preview did not open\n");
            return 1;
        }
        // What the closed window left for deletion goes now, as the next turn of the event loop does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        after.push_back(residentKilobytes());
    }
    std::printf("preview opened and closed ten times: resident memory %.1f MB fresh, %.1f MB with a window shown "
                "(before), after each preview:",
                fresh / 1024.0, before / 1024.0);
    for (long kb : after) std::printf(" %.1f", kb / 1024.0);
    const long growth = after.back() - before;
    std::printf(" MB\nten previews: %+.1f MB from where it began (%+.1f MB from after the first); target within "
                "5 MB: %s\n",
                growth / 1024.0, (after.back() - after.front()) / 1024.0,
                growth <= kPreviewGrowthKb ? "met" : "not met");
    return 0;
}

struct ChildRun {
    double wall = 0;  // from the fork to the wait
    double cpu = 0;   // user and system time of the child
    double peakMb = 0;
    bool ok = false;
};

template <class Side>
ChildRun timedChild(Side&& side) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = side();
        std::fflush(stdout);
        std::_Exit(status);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildRun run;
    run.wall = secondsSince(start);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of every page of both PDFs, by pdftotext: whether the two sides drew the same pages.
void compareText(const QString& ours, const QString& minimal, const QString& folder) {
    const std::string a = (folder + "/kortav.txt").toStdString(), b = (folder + "/minimal.txt").toStdString();
    const std::string run = "pdftotext -enc UTF-8 '" + ours.toStdString() + "' '" + a + "' && pdftotext -enc UTF-8 '" +
                            minimal.toStdString() + "' '" + b + "'";
    if (std::system(run.c_str()) != 0) {
        std::printf("text of the two PDFs not compared (pdftotext failed or is missing)\n");
        return;
    }
    const std::string x = fileText(a), y = fileText(b);
    std::printf("text of every page: %s (kortav %ld pages, minimal %ld pages)\n",
                x == y ? "the same on both sides" : "DIFFERS", static_cast<long>(std::count(x.begin(), x.end(), '\f')),
                static_cast<long>(std::count(y.begin(), y.end(), '\f')));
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

int programSide(int argc, char** argv, const std::filesystem::path& program, long rows);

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
    // One side's PDF alone in this process, to profile it (perf record).
    if (const char* only = std::getenv("REPORT_BENCH_ONLY"))
        return std::string(only) == "kortav" ? programPdf(argc, argv, program, pdf)
                                             : minimalPdf(argc, argv, program, pdf);
    const int minimal = inChild("minimal Qt program", [&] { return minimalFirstPage(argc, argv, program); });
    const int ours = inChild("kortav", [&] { return programSide(argc, argv, program, rows); });

    // The whole PDF: each side in its own child, alternating, the best of three below a million rows.
    const QString minimalPdfPath = folder.filePath(QStringLiteral("minimal.pdf"));
    const int runs = rows < 1000000 ? 3 : 1;
    ChildRun kortavPdf, floorPdf;
    bool pdfOk = true;
    for (int i = 0; i < runs; ++i) {
        const ChildRun m = timedChild([&] { return minimalPdf(argc, argv, program, minimalPdfPath); });
        const ChildRun k = timedChild([&] { return programPdf(argc, argv, program, pdf); });
        pdfOk = pdfOk && m.ok && k.ok;
        if (i == 0 || m.wall < floorPdf.wall) floorPdf.wall = m.wall;
        if (i == 0 || m.cpu < floorPdf.cpu) floorPdf.cpu = m.cpu;
        if (i == 0 || k.wall < kortavPdf.wall) kortavPdf.wall = k.wall;
        if (i == 0 || k.cpu < kortavPdf.cpu) kortavPdf.cpu = k.cpu;
        floorPdf.peakMb = std::max(floorPdf.peakMb, m.peakMb);
        kortavPdf.peakMb = std::max(kortavPdf.peakMb, k.peakMb);
        std::printf("PDF run %d: minimal Qt program %.2f s (cpu %.2f s, %.1f MB), kortav %.2f s (cpu %.2f s, %.1f MB)\n",
                    i + 1, m.wall, m.cpu, m.peakMb, k.wall, k.cpu, k.peakMb);
    }
    const double wallRatio = kortavPdf.wall / floorPdf.wall, cpuRatio = kortavPdf.cpu / floorPdf.cpu;
    const double memoryRatio = kortavPdf.peakMb / floorPdf.peakMb;
    std::printf("whole PDF of %ld rows, best of %d: kortav %.2f s (cpu %.2f s), minimal Qt program %.2f s (cpu "
                "%.2f s): %.2fx (cpu %.2fx); target within %.1fx: %s\n",
                rows, runs, kortavPdf.wall, kortavPdf.cpu, floorPdf.wall, floorPdf.cpu, wallRatio, cpuRatio,
                kPdfTarget, wallRatio <= kPdfTarget ? "met" : "not met");
    std::printf("PDF peak memory: kortav %.1f MB, minimal Qt program %.1f MB: %.2fx; target within %.1fx: %s\n",
                kortavPdf.peakMb, floorPdf.peakMb, memoryRatio, kMemoryTarget,
                memoryRatio <= kMemoryTarget ? "met" : "not met");
    std::printf("PDF size: kortav %.1f MB, minimal Qt program %.1f MB\n", QFileInfo(pdf).size() / 1e6,
                QFileInfo(minimalPdfPath).size() / 1e6);
    if (pdfOk && rows <= 100000) compareText(pdf, minimalPdfPath, folder.path());
    if (!keep) QFile::remove(pdf);
    QFile::remove(minimalPdfPath);

    const ChildRun preview = timedChild([&] { return previewTenTimes(argc, argv, program); });
    return minimal == 0 && ours == 0 && pdfOk && preview.ok ? 0 : 1;
}

namespace {

int programSide(int argc, char** argv, const std::filesystem::path& program, long rows) {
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

    double total = secondsSince(start) - previewed;

    std::printf("rows %ld  pages %d  items %zu  pages without the column captions %d\n", rows,
                layout.pageCount(), items, withoutCaptions);
    std::printf("query and build rows %.2f s  layout all pages %.2f s  total %.2f s\n", built, laidOut, total);
    std::printf("preview of the first page (of %d) %.3f s\n", previewPages, previewed);
    std::printf("from the key to the first page (query and rows, then the preview) %.3f s; target within "
                "%.1f s: %s\n",
                firstPage, kFirstPageTarget, firstPage <= kFirstPageTarget ? "met" : "not met");
    std::printf("CPU %.2f s  peak memory %.1f MB\n", cpuSeconds(), peakKilobytes() / 1024.0);
    return withoutCaptions == 0 ? 0 : 1;
}

}  // namespace
