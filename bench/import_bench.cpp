// Times `kortav import` as the clerk runs it (a process of the built program, with a password file
// and a registered employer) beside a minimal loader in C (this bench itself, started as its own
// process with --c-loader) and the sqlite3 command-line tool's .import of the same rows, for
// files in KOR-number order and shuffled, with the peak memory of each process; then what a
// one-row commit costs under each durability setting.
// Usage: import_bench [N ...]   (default: 100000 1000000)

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/layout.h"
#include "store/employer_file.h"
#include "store/loan_columns.h"
#include "store/schema.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr const char* kEmployer = "1234567897";
constexpr int kRuns = 3;  // each figure is the best of three, the other engineers' builds share the machine
constexpr double kTarget = 1.2;  // the whole import within 1.2 times the C loader

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string csvField(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string plain(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Writes a billing file, names, dates and amounts varied, and the same rows as the import stores
// them, as CSV for the sqlite3 tool (dateremark empty: the tool has no way to give it null).
void writeFiles(const fs::path& billing, const fs::path& csv, long lines, bool shuffled) {
    static const char* surnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL", "REYES", "BAUTISTA", "GARCIA"};
    static const char* given[] = {"JUAN", "MARIA", "JOSÉ", "PATRICK", "ANA", "ROBERTO", "LUZ"};
    // The shuffled order steps through the rows by about 0.618 of their number, a step prime to
    // it: every row once, each far from the one before, and no list of N held in memory.
    long step = 1;
    if (shuffled)
        for (step = static_cast<long>(static_cast<double>(lines) * 0.6180339887) | 1;
             std::gcd(step, lines) != 1;)
            step += 2;

    std::ofstream out(billing, std::ios::binary);
    std::ofstream table(csv, std::ios::binary);
    out << records::HeaderRecord::forMonth(kEmployer, "ACME TRADING", "062004").format() << "\r\n";
    records::DetailRecord r;
    for (long k = 0; k < lines; ++k) {
        const long i = static_cast<long>(static_cast<long long>(k) * step % lines);
        char korno[24];
        std::snprintf(korno, sizeof korno, "%010ld", 100000000L + i * 7);
        char date[48];
        std::snprintf(date, sizeof date, "%02ld/%02ld/%02ld", i % 12 + 1, i % 28 + 1, i % 100);
        r.korno = korno;
        r.surname = surnames[i % 7];
        r.givenname = given[(i / 7) % 7];
        r.midinit = std::string(1, static_cast<char>('A' + i % 26));
        r.loantype = i % 3 == 0 ? "C" : "S";
        r.dategranted = i % 10 == 0 ? "0" : date;
        r.loanamount = static_cast<double>(1000 + (i * 37) % 90000);
        r.penaltyamount = text::Money::fromCents((i * 13) % 10000);
        r.amountpaid = text::Money::fromCents((i * 101) % 500000);
        r.remarks = i % 50 == 0 ? "H" : i % 77 == 0 ? "T" : " ";
        out << r.format() << "\r\n";
        table << csvField(r.korno) << ',' << csvField(r.surname) << ',' << csvField(r.givenname) << ','
              << csvField(r.midinit) << ',' << csvField(r.loantype) << ',' << csvField(r.dategranted) << ','
              << plain(r.loanamount) << ',' << plain(r.penaltyamount.toDouble()) << ','
              << plain(r.amountpaid.toDouble()) << ',' << csvField(r.remarks) << ",\n";
    }
    out << "99" << std::string(22, '0') << "\r\n";
}

// A fresh program folder holding tavdata.db with its tables and index, as the program makes it.
fs::path freshFolder(const fs::path& root, const char* name) {
    const fs::path folder = root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    store::openLoanDatabase(folder).close();
    return folder;
}

struct ProcessFigures {
    double seconds = 0;    // wall clock, from before the fork to the end of the wait
    double megabytes = 0;  // peak resident size (wait4's ru_maxrss)
    double cpu = 0;        // user and system seconds
    bool ok = false;       // exited with 0
};

// Runs argv[0] as a process in `cwd`, its output discarded, and waits for it. Every side of the
// comparison is started by this one function, so each pays the same fork, exec and library loading
// of its own program.
ProcessFigures runProcess(const std::vector<std::string>& argv, const fs::path& cwd) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProcessFigures f;
    f.seconds = since(start);
    f.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    f.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

std::int64_t rowCount(const fs::path& folder) {
    store::Database db = store::openLoanDatabase(folder);
    store::Statement count = db.prepare("SELECT count(*) FROM tavtrndat");
    count.step();
    return count.integer(0);
}

fs::path selfDirectory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The program as the clerk runs it: its folder holding the database and the registered employer,
// the login from an owner-only password file.
ProcessFigures timeKortav(const fs::path& root, const fs::path& billing) {
    const fs::path folder = freshFolder(root, "kortav");
    store::EmployerFile(folder).write(
        store::formatEmpdetLine({kEmployer, "ACME TRADING", "12 MAIN STREET", "MAKATI", "555-1234"}));
    const fs::path login = root / "login.txt";
    std::ofstream(login) << "guest:tulip\n";
    fs::permissions(login, fs::perms::owner_read | fs::perms::owner_write);
    const char* program = std::getenv("KORTAV");
    return runProcess({program ? program : (selfDirectory() / "kortav").string(), "--program-folder",
                       folder.string(), "--diskette-folder", (folder / "A").string(), "--password-file",
                       login.string(), "import", billing.string()},
                      folder);
}

// The minimal C loader, run as its own process: reads the billing file's detail lines at their
// positions, one prepared insert in one transaction into a new unjournaled file, the index built
// after, the file synced, renamed over tavdata.db, the folder synced. No header or line checks,
// no kept copy, no kept totals.
int cLoader(const char* folder, const char* billing) {
    namespace d = records::detail;
    char fresh[4096], target[4096];
    std::snprintf(fresh, sizeof fresh, "%s/%s.new", folder, store::kDatabaseFileName);
    std::snprintf(target, sizeof target, "%s/%s", folder, store::kDatabaseFileName);
    unlink(fresh);
    FILE* in = std::fopen(billing, "rb");
    if (!in) return 1;
    static char buffer[1 << 16];
    std::setvbuf(in, buffer, _IOFBF, sizeof buffer);
    sqlite3* db = nullptr;
    if (sqlite3_open(fresh, &db) != SQLITE_OK) return 1;
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, store::createLoanTable().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                           "loanamount, penaltyamount, amountpaid, remarks) VALUES (?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr) != SQLITE_OK)
        return 1;
    char line[256];
    char text[5][64];
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, "10", 2) != 0) continue;  // the header and the trailer
        // A text field: trimmed of blanks, Windows-1252 letters above 0x9F written as UTF-8.
        const records::Field* texts[] = {&d::kKorno, &d::kSurname, &d::kGivenname, &d::kMidinit, &d::kLoantype};
        for (int t = 0; t < 5; ++t) {
            const char* from = line + texts[t]->pos - 1;
            std::size_t width = texts[t]->width;
            while (width > 0 && from[width - 1] == ' ') --width;
            char* out = text[t];
            for (std::size_t i = 0; i < width; ++i) {
                const unsigned char c = static_cast<unsigned char>(from[i]);
                if (c < 0x80) {
                    *out++ = static_cast<char>(c);
                } else {
                    *out++ = static_cast<char>(0xC0 | (c >> 6));
                    *out++ = static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            sqlite3_bind_text(insert, t + 1, text[t], static_cast<int>(out - text[t]), SQLITE_STATIC);
        }
        const char* date = line + d::kLoanDate.pos - 1;  // yymmdd to mm/dd/yy, "0" for none
        char granted[9] = "0";
        if (std::strncmp(date, "000000", 6) != 0 && std::strncmp(date, "      ", 6) != 0)
            std::snprintf(granted, sizeof granted, "%.2s/%.2s/%.2s", date + 2, date + 4, date);
        sqlite3_bind_text(insert, 6, granted, -1, SQLITE_STATIC);
        auto number = [&](const records::Field& f) {
            long long v = 0;
            for (std::size_t i = 0; i < f.width; ++i) v = v * 10 + (line[f.pos - 1 + i] - '0');
            return v;
        };
        sqlite3_bind_double(insert, 7, static_cast<double>(number(d::kLoanAmount)));
        sqlite3_bind_double(insert, 8, static_cast<double>(number(d::kPenalty)) / 100.0);
        const double paid = static_cast<double>(number(d::kAmountPaid)) / 100.0;
        sqlite3_bind_double(insert, 9, line[d::kSign.pos - 1] == '-' ? -paid : paid);
        const char remark = line[d::kRemark.pos - 1];  // a line may end before it
        sqlite3_bind_text(insert, 10, line + d::kRemark.pos - 1, remark == '\r' || remark == '\n' || !remark ? 0 : 1,
                          SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) return 1;
        sqlite3_reset(insert);
    }
    std::fclose(in);
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, store::kCreateKornoIndex, nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    sqlite3_close(db);
    const int file = open(fresh, O_RDONLY);
    if (file < 0 || fsync(file) != 0) return 1;
    close(file);
    if (std::rename(fresh, target) != 0) return 1;
    const int dir = open(folder, O_RDONLY | O_DIRECTORY);
    if (dir < 0 || fsync(dir) != 0) return 1;
    close(dir);
    return 0;
}

ProcessFigures timeCLoader(const fs::path& root, const fs::path& billing) {
    const fs::path folder = freshFolder(root, "loader");
    return runProcess({(selfDirectory() / "import_bench").string(), "--c-loader", folder.string(),
                       billing.string()},
                      folder);
}

// As a user would run it: into the program's schema, index in place, the tool's own durability
// (synchronous=FULL, rollback journal), one .import.
ProcessFigures timeTool(const fs::path& root, const fs::path& csv) {
    const fs::path folder = freshFolder(root, "tool");
    return runProcess({"sqlite3", "-bail", "-csv", (folder / store::kDatabaseFileName).string(),
                       ".import " + csv.string() + " tavtrndat"},
                      folder);
}

// What one committed change of one row costs, as a clerk's saved payment does.
double commitMilliseconds(const fs::path& root, const char* pragmas) {
    const fs::path folder = freshFolder(root, "commit");
    store::Database db = store::openLoanDatabase(folder);
    db.exec(pragmas);
    db.execute("INSERT INTO tavtrndat (korno, amountpaid) VALUES (?, ?)", {"0102030405", 0.0});
    constexpr int kCommits = 100;
    const auto start = Clock::now();
    for (int i = 0; i < kCommits; ++i)
        db.execute("UPDATE tavtrndat SET amountpaid = ? WHERE korno = ?",
                   {static_cast<double>(i), "0102030405"});
    return since(start) * 1000.0 / kCommits;
}

struct Best {
    double seconds = 1e9, megabytes = 0, cpu = 1e9;
    void take(const ProcessFigures& f) {
        seconds = std::min(seconds, f.seconds);
        megabytes = std::max(megabytes, f.megabytes);
        cpu = std::min(cpu, f.cpu);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--c-loader") == 0) return cLoader(argv[2], argv[3]);
    // Only the billing file of LINES loans, shuffled, for a month another check runs
    // (scripts/windows-test.sh): import_bench --write-billing FILE LINES.
    if (argc == 4 && std::strcmp(argv[1], "--write-billing") == 0) {
        const fs::path billing = argv[2];
        const fs::path csv = billing.string() + ".csv";
        writeFiles(billing, csv, std::atol(argv[3]), true);
        fs::remove(csv);
        return 0;
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    const fs::path root = fs::current_path() / ("kortav-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::printf(
        "each side a process of its own, started the same way, timed from its fork to its exit, best of\n"
        "%d runs, the sides alternating; MB is the process's peak resident memory (the bench's own, %.1f\n"
        "MB, is its starting point before exec), cpu its user and system seconds; target: kortav within\n"
        "%.1fx the C loader\n\n",
        kRuns, [] { rusage u{}; getrusage(RUSAGE_SELF, &u); return u.ru_maxrss / 1024.0; }(), kTarget);
    std::printf("%9s  %-8s  %8s %6s %6s  %8s %6s %6s  %6s  %-8s  %9s %6s  %6s\n", "lines", "order", "kortav s",
                "MB", "cpu", "C s", "MB", "cpu", "ratio", "target", "sqlite3 s", "MB", "ratio");
    int failures = 0;
    for (long n : sizes) {
        for (bool shuffled : {false, true}) {
            const fs::path billing = root / "BILL.TXT";
            const fs::path csv = root / "rows.csv";
            writeFiles(billing, csv, n, shuffled);
            std::string problem;
            Best ours, loader, tool;
            for (int run = 0; run < kRuns && problem.empty(); ++run) {
                const ProcessFigures k = timeKortav(root, billing);
                if (!k.ok || rowCount(root / "kortav") != n) problem = "kortav import did not load every row";
                ours.take(k);
                const ProcessFigures c = timeCLoader(root, billing);
                if (!c.ok || rowCount(root / "loader") != n) problem = "the C loader did not load every row";
                loader.take(c);
                const ProcessFigures t = timeTool(root, csv);
                if (!t.ok || rowCount(root / "tool") != n) problem = "sqlite3 did not import every row";
                tool.take(t);
            }
            failures += problem.empty() ? 0 : 1;
            const double ratio = ours.seconds / loader.seconds;
            std::printf(
                "%9ld  %-8s  %8.3f %6.1f %6.3f  %8.3f %6.1f %6.3f  %6.2f  %-8s  %9.3f %6.1f  %6.2f  %s\n", n,
                shuffled ? "shuffled" : "sorted", ours.seconds, ours.megabytes, ours.cpu, loader.seconds,
                loader.megabytes, loader.cpu, ratio, ratio <= kTarget ? "met" : "not met", tool.seconds,
                tool.megabytes, ours.seconds / tool.seconds, problem.empty() ? "ok" : problem.c_str());
            std::fflush(stdout);
            fs::remove(billing);
            fs::remove(csv);
        }
    }

    std::printf(
        "\none-row commit, rollback journal: synchronous=FULL %.2f ms, EXTRA %.2f ms; WAL with FULL %.2f "
        "ms\n",
        commitMilliseconds(root, "PRAGMA synchronous=FULL"),
        commitMilliseconds(root, "PRAGMA synchronous=EXTRA"),
        commitMilliseconds(root, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"));
    fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
