// Times the billing import against the sqlite3 command-line tool's .import of the same rows into
// the same schema and index, for files in KOR-number order and shuffled; then what a one-row
// commit costs under each durability setting.
// Usage: import_bench [N ...]   (default: 100000 1000000)

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "billing/import.h"
#include "records/detail_record.h"
#include "records/header_record.h"
#include "store/schema.h"
#include "store/session.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr const char* kEmployer = "1234567897";
constexpr int kRuns = 3;  // each figure is the best of three, the other engineers' builds share the machine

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

// The import runs in a child process, so its peak memory and processor time are its own.
struct ImportFigures {
    double seconds = 0;    // wall clock, from opening the database to its close
    double megabytes = 0;  // peak resident size
    double cpu = 0;        // user and system seconds of the child (with `full`, the first import too)
};
// With `full`, the table already holds the rows of a first import (not timed, its connection closed
// as the program's is), so the timed import replaces a full table and keeps the old one.
ImportFigures timeImport(const fs::path& root, const fs::path& billing, long n, bool full,
                         std::string& problem) {
    const fs::path folder = freshFolder(root, "import");
    int channel[2];
    if (pipe(channel) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        if (full) {
            store::Database first = store::openLoanDatabase(folder);
            if (billing::importLoanFile(first, billing, store::ChooserMode::CopyBilling, kEmployer).kind !=
                billing::ImportResult::Kind::Done)
                _exit(1);
            first.close();
        }
        const auto start = Clock::now();
        store::Database db = store::openLoanDatabase(folder);
        const billing::ImportResult result = billing::importLoanFile(
            db, billing, store::ChooserMode::CopyBilling, kEmployer,
            billing::KeptTables{billing::keptTablesFolder(folder), {2004, 6, 15, 9, 0, 0}});
        db.close();
        const double seconds = since(start);
        const bool ok = result.kind == billing::ImportResult::Kind::Done && result.rows == n;
        if (write(channel[1], &seconds, sizeof seconds) != sizeof seconds) _exit(2);
        _exit(ok ? 0 : 1);
    }
    close(channel[1]);
    double seconds = 0;
    if (read(channel[0], &seconds, sizeof seconds) != sizeof seconds) problem = "the import did not report";
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem = "the import did not end in Done";
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {seconds, usage.ru_maxrss / 1024.0, cpu};
}

std::int64_t rowCount(const fs::path& folder) {
    store::Database db = store::openLoanDatabase(folder);
    store::Statement count = db.prepare("SELECT count(*) FROM tavtrndat");
    count.step();
    return count.integer(0);
}

// As a user would run it: into the program's schema, index in place, the tool's own durability
// (synchronous=FULL). At its best (`best`): the index dropped before the load and built after it,
// and synchronous=EXTRA as the program commits; each of the tool's commands is then its own
// transaction, where the import is one.
double timeTool(const fs::path& root, const fs::path& csv, bool best, std::string& problem) {
    const fs::path folder = freshFolder(root, "tool");
    const std::string db = (folder / store::kDatabaseFileName).string();
    const std::string command = ".import " + csv.string() + " tavtrndat";
    const char* plainArgv[] = {"sqlite3", "-bail", "-csv", db.c_str(), command.c_str(), nullptr};
    const char* bestArgv[] = {"sqlite3",
                              "-bail",
                              "-csv",
                              db.c_str(),
                              "PRAGMA synchronous=EXTRA",
                              store::kDropKornoIndex,
                              command.c_str(),
                              store::kCreateKornoIndex,
                              nullptr};
    const char** argv = best ? bestArgv : plainArgv;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        problem = "sqlite3 not found (install the Debian package sqlite3)";
        return 0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = since(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem = "sqlite3 .import failed";
    return seconds;
}

// The tool's table must hold every row, or its time means nothing.
bool toolImportedAll(const fs::path& root, long n) { return rowCount(root / "tool") == n; }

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    const fs::path root = fs::current_path() / ("kortav-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::printf(
        "best of %d runs each; import MB is the peak resident memory of the process that imports, cpu s its\n"
        "user and system seconds (less swayed than the clock by other work on the machine)\n\n",
        kRuns);
    std::printf("%9s  %-8s  %9s  %9s  %6s  %9s  %6s  %10s  %9s  %10s  %6s\n", "lines", "order", "import s",
                "sqlite3 s", "ratio", "best s", "ratio", "import MB", "replace s", "rep/import", "cpu s");
    int failures = 0;
    for (long n : sizes) {
        for (bool shuffled : {false, true}) {
            const fs::path billing = root / "BILL.TXT";
            const fs::path csv = root / "rows.csv";
            writeFiles(billing, csv, n, shuffled);
            std::string problem;
            double ours = 1e9, tool = 1e9, toolBest = 1e9, memory = 0, replace = 1e9, cpu = 1e9;
            for (int run = 0; run < kRuns && problem.empty(); ++run) {
                const ImportFigures fresh = timeImport(root, billing, n, false, problem);
                ours = std::min(ours, fresh.seconds);
                cpu = std::min(cpu, fresh.cpu);
                memory = std::max(memory, fresh.megabytes);
                const ImportFigures replacing = timeImport(root, billing, n, true, problem);
                replace = std::min(replace, replacing.seconds);
                memory = std::max(memory, replacing.megabytes);
                tool = std::min(tool, timeTool(root, csv, false, problem));
                if (problem.empty() && !toolImportedAll(root, n))
                    problem = "sqlite3 did not import every row";
                toolBest = std::min(toolBest, timeTool(root, csv, true, problem));
                if (problem.empty() && !toolImportedAll(root, n))
                    problem = "sqlite3 at its best did not import every row";
            }
            failures += problem.empty() ? 0 : 1;
            std::printf("%9ld  %-8s  %9.3f  %9.3f  %6.2f  %9.3f  %6.2f  %10.1f  %9.3f  %10.2f  %6.3f  %s\n",
                        n, shuffled ? "shuffled" : "sorted", ours, tool, ours / tool, toolBest,
                        ours / toolBest, memory, replace, replace / ours, cpu,
                        problem.empty() ? "ok" : problem.c_str());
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
