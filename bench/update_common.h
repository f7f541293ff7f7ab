#pragma once

// What the two File Update benches share: the member's KOR numbers, the figures' statistics and
// one child process per table size.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/menu_navigation.h"
#include "forms/ui.h"
#include "loan_table.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "store/kor.h"
#include "store/session.h"

namespace tav::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A KOR number with a valid check digit: the nine leading digits given, the tenth found.
inline std::string validKor(long leading) {
    char nine[24];
    std::snprintf(nine, sizeof nine, "%09ld", leading);
    for (char d = '0'; d <= '9'; ++d) {
        const std::string korno = std::string(nine) + d;
        if (store::isValidKorNumber(korno)) return korno;
    }
    std::fprintf(stderr, "no check digit for %s\n", nine);
    std::exit(1);
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The member of three loans every bench finds, added among the table's rows.
inline std::string addMemberOfThreeLoans(const std::filesystem::path& folder) {
    const std::string member = validKor(55555555);
    store::Database db = store::openLoanDatabase(folder);
    store::Transaction tx(db);
    for (const char* type : {"S", "H", "C"})
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, loantype, dategranted, loanamount, penaltyamount, "
            "amountpaid, remarks) VALUES (?, 'BENCH', 'ANA', ?, '01/02/03', 1000, 0, 0, ' ')",
            {member, type});
    tx.commit();
    return member;
}

// The screens' context as the program builds it, on `ui`, for the program folder `folder`.
struct ProgramContext {
    ProgramContext(forms::Ui& ui, const std::filesystem::path& folder)
        : context{ui, session, clock, registry, screens, navigation} {
        session.folders = {folder, folder, folder / "A"};
        navigation.bind(context);
        screens.bind(context);
    }
    store::Session session;
    platform::SystemClock clock;
    platform::Registry registry;
    shell::Screens screens;
    app::MenuNavigation navigation;
    shell::Context context;
};

// For each size, a fresh loan table of that many rows in a folder of its own, timed by
// `runSize(folder, rows)` in a child process, whose peak memory is printed after it: each size's
// memory is its own. 1 when a size failed.
template <typename RunSize>
int runEachSizeInChild(const char* name, const std::vector<long>& sizes, RunSize runSize) {
    int status = 0;
    for (long n : sizes) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fillLoanTable(folder, n);
        const pid_t child = ::fork();
        if (child == 0) std::_Exit(runSize(folder, n));
        int wstatus = 0;
        rusage usage{};
        ::wait4(child, &wstatus, 0, &usage);
        std::printf("%9ld | peak memory %.1f MB\n", n, static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
            std::fprintf(stderr, "size %ld failed (status %d)\n", n, wstatus);
            status = 1;
        }
        std::filesystem::remove_all(folder);
    }
    return status;
}

}  // namespace tav::bench
