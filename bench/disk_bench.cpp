// Times the diskette writer against the sqlite3 command-line tool writing the same rows, ordered
// by KOR number, to a file.
// Usage: disk_bench [N ...]   (default: 10000 100000 1000000)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "diskette/disk_writer.h"
#include "loan_table.h"
#include "store/schema.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

// Seconds elapsed on the steady clock as a double, so a run of one and a half seconds reads 1.5.
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Peak resident size of this process; on Linux ru_maxrss is in kilobytes, which main turns into MB
// by dividing by 1024.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs in a child process, so its peak memory is the writer's alone.
int generate(const fs::path& folder) {
    store::Database db = store::openLoanDatabase(folder);
    // The output file name must match the one main measures with file_size after the runs.
    diskette::DisketteJob job{"1234567897", "ACME TRADING", "062005", "ACME0506.txt",
                              folder,       std::nullopt,   false};
    const Clock::time_point start = Clock::now();
    const diskette::DisketteResult result = diskette::writeDisketteFile(db, job);
    const double seconds = since(start);
    // Any outcome but Written, or any failed copy, exits with 1, which makes pclose nonzero so
    // runGenerate reports failure.
    if (result.kind != diskette::DisketteResult::Kind::Written || !result.copyFailures.empty()) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    // The single line runGenerate parses: seconds, peak kilobytes and rows, for example "0.512345
    // 20480 100000".
    std::printf("%.6f %ld %lld\n", seconds, peakKilobytes(), static_cast<long long>(result.rows));
    return 0;
}

struct Generated {
    double seconds = 0;
    long peakKb = 0;
    long long rows = 0;
};

bool runGenerate(const fs::path& folder, Generated& out) {
    // Starts this same binary again, located through /proc/self/exe, in --generate mode; both
    // paths are quoted so spaces survive the shell.
    const std::string command =
        "\"" + fs::read_symlink("/proc/self/exe").string() + "\" --generate \"" + folder.string() + "\"";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return false;
    const int read = std::fscanf(child, "%lf %ld %lld", &out.seconds, &out.peakKb, &out.rows);
    // pclose runs whatever fscanf read, so the child is always reaped; success needs exit status 0
    // and all three numbers parsed.
    return ::pclose(child) == 0 && read == 3;
}

double runSqlite3(const fs::path& folder) {
    const std::string command = "sqlite3 \"" + (folder / store::kDatabaseFileName).string() +
                                "\" \"SELECT * FROM tavtrndat ORDER BY korno\" > \"" +
                                (folder / "sqlite3.txt").string() + "\"";
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = since(start);
    // The time includes starting the shell; -1 marks a failed command for the caller.
    return status == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) return generate(argv[2]);

    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000, 1000000};

    // The process id in the folder name keeps simultaneous benches apart.
    const fs::path root = fs::temp_directory_path() / ("kortav-disk-bench-" + std::to_string(::getpid()));
    int failures = 0;
    for (long n : sizes) {
        // Each size starts from an empty folder, so files from the previous size cannot be reused.
        fs::remove_all(root);
        fs::create_directories(root);
        bench::fillLoanTable(root, n);
        Generated ours;
        // Sentinels so the first run's figures replace them.
        ours.seconds = 1e9;
        double tool = 1e9;
        bool ok = true;
        // Warm the page cache for both alike: the first reader of a fresh database pays for it.
        runSqlite3(root);
        // The best of three for each side, as import_bench: the machine is shared.
        for (int run = 0; run < kRuns && ok; ++run) {
            Generated one;
            // A wrong row count fails this size, and the false ok ends the loop early.
            ok = runGenerate(root, one) && one.rows == n;
            // The whole run is copied, so the peak memory printed belongs to the fastest run.
            if (one.seconds < ours.seconds) ours = one;
            const double toolOnce = runSqlite3(root);
            ok = ok && toolOnce >= 0;
            // A failed tool run gives -1 here, but ok is already false, so that figure is never
            // printed.
            tool = std::min(tool, toolOnce);
        }
        if (!ok) {
            std::printf("%8ld rows  failed\n", n);
            ++failures;
            continue;
        }
        // A ratio above 1 means the writer was slower: writer 2.0 s against sqlite3 1.6 s prints
        // 1.25.
        std::printf(
            "%8ld rows  writer %7.3f s (file + BACKUP copy, %6.1f MB)  peak memory %6.1f MB  "
            "sqlite3 %7.3f s (%6.1f MB)  ratio %.2f\n",
            n, ours.seconds, fs::file_size(root / "ACME0506.txt") / (1024.0 * 1024.0), ours.peakKb / 1024.0,
            tool, fs::file_size(root / "sqlite3.txt") / (1024.0 * 1024.0), ours.seconds / tool);
    }
    fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
