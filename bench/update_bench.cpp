// Times each File Update action through the screen itself, driven as a clerk drives it (keys,
// clicks, answers to its questions) with a scripted Ui and no painting, on loan tables of N rows;
// beside each, the floor: the same bound statement timed alone through the SQLite library. The
// disk's sync is timed apart (bench/sync_timer.h), so each commit shows its work and its sync.
// Usage: update_bench [runs] [N ...]   (default: 25 runs; N = 0 100000 1000000)

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_navigation.h"
#include "forms/keys.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "sync_timer.h"
#include "update_common.h"
#include "update/file_update.h"

namespace fs = std::filesystem;
using namespace tav;
using forms::Answer;
using bench::Clock;
using bench::maximum;
using bench::median;
using bench::ms;
using bench::validKor;

namespace {

// Answers the screen's questions from a script; anything unexpected is counted and fails the run.
class BenchUi : public forms::Ui {
  public:
    void expect(std::string text, Answer answer = Answer::OK) {
        script_.push_back({std::move(text), answer});
    }
    Answer msgBox(const std::string& text, forms::Buttons, forms::Icon, const std::string&) override {
        if (script_.empty() || script_.front().first != text) {
            std::fprintf(stderr, "unexpected message: %s (expected: %s)\n", text.c_str(),
                         script_.empty() ? "none" : script_.front().first.c_str());
            ++errors;
            return Answer::OK;
        }
        const Answer answer = script_.front().second;
        script_.pop_front();
        return answer;
    }
    void showModal(forms::Form&) override {}
    void show(forms::Form&) override {}
    void formClosed(forms::Form&) override {}
    void showReport(const forms::ReportDocument&) override {}
    int left() const { return static_cast<int>(script_.size()); }
    int errors = 0;

  private:
    std::deque<std::pair<std::string, Answer>> script_;
};

struct Figures {
    std::vector<double> total;  // ms
    std::vector<double> sync;   // ms of it spent in the disk's sync
    void add(Clock::duration d, double syncMs) {
        total.push_back(ms(d));
        sync.push_back(syncMs);
    }
};

// Work apart from the sync, run by run.
std::vector<double> work(const Figures& f) {
    std::vector<double> out;
    for (std::size_t i = 0; i < f.total.size(); ++i) out.push_back(f.total[i] - f.sync[i]);
    return out;
}

template <class F>
void timeIt(Figures& f, F&& action) {
    const bench::SyncTime before = bench::syncTime();
    const auto start = Clock::now();
    action();
    const auto took = Clock::now() - start;
    f.add(took, (bench::syncTime().seconds - before.seconds) * 1000.0);
}

// The floor: one statement, bound and stepped to its end through the library, on its own
// connection. Each statement is prepared once and kept, as a program that looks rows up keeps its
// statements: a prepare on every run would time the SQL compiler, not the look-up.
class Floor {
  public:
    explicit Floor(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::exit(1);
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;", nullptr, nullptr, nullptr);
    }
    ~Floor() {
        for (auto& kept : statements_) sqlite3_finalize(kept.second);
        sqlite3_close(db_);
    }
    // Runs `sql` with its text values; in a transaction of its own when `commit`.
    void run(const char* sql, const std::vector<std::string>& texts, bool commit = false) {
        if (commit) sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = prepared(sql);
        for (std::size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (commit && sqlite3_changes(db_) == 0) {
            std::fprintf(stderr, "floor: no row changed by %s\n", sql);
            std::exit(1);
        }
        if (commit) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

  private:
    sqlite3_stmt* prepared(const char* sql) {
        for (auto& kept : statements_)
            if (kept.first == sql) return kept.second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
        statements_.emplace_back(sql, st);
        return st;
    }
    sqlite3* db_ = nullptr;
    std::vector<std::pair<std::string, sqlite3_stmt*>> statements_;
};

struct Row {
    const char* action;
    Figures screen;
    Figures floor;
};

void printRows(long n, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        if (r.screen.total.empty()) continue;  // not offered on an empty table
        const auto w = work(r.screen);
        const auto fw = work(r.floor);
        std::printf("%9ld | %-30s | %8.3f | %8.3f | %8.3f | %8.3f | %8.3f | %8.3f\n", n, r.action, median(w),
                    maximum(w), median(r.screen.sync), median(r.screen.total), median(fw),
                    median(r.floor.sync));
    }
}

// One table size, in a child process of its own so its peak memory is its own.
int runSize(const fs::path& folder, long n, int runs) {
    bench::installSyncTimer();
    // On the empty table the member is only looked for.
    const std::string member = n > 0 ? bench::addMemberOfThreeLoans(folder) : validKor(55555555);
    // New members for the adds (and then the deletes): numbers no row has.
    std::vector<std::string> fresh;
    {
        store::Database db = store::openLoanDatabase(folder);
        for (long k = 0; static_cast<int>(fresh.size()) < runs; ++k) {
            const std::string korno = validKor(10000 + k * 3);
            store::Statement any = db.prepare("SELECT 1 FROM tavtrndat WHERE korno = ?");
            any.bind(1, korno);
            if (!any.step()) fresh.push_back(korno);
        }
    }

    BenchUi ui;
    bench::ProgramContext program(ui, folder);
    shell::Screens& screens = program.screens;
    update::FileUpdateScreen* screen = nullptr;
    // As the menu opens it: a fresh screen each time, since leaving it unloads it.
    auto open = [&] {
        screen = &screens.get<update::FileUpdateScreen>();
        screen->show();
    };
    auto close = [&] {
        screen->click(screen->exitButton);
        screens.collectGarbage();
    };
    auto enter = [&] { screen->pressKey(forms::key::Return); };
    const char* empty = "Database has no records (empty).";

    std::vector<Row> rows = {{"open the screen", {}, {}},
                             {"press Update (enter the mode)", {}, {}},
                             {"an update, Yes to the end", {}, {}},
                             {"an add, Commit to the end", {}, {}},
                             {"a delete, Yes to the end", {}, {}},
                             {"find by KOR number", {}, {}},
                             {"Next / Prev", {}, {}},
                             {"summary recompute", {}, {}}};
    for (int i = 0; i < runs; ++i) {
        if (n == 0) ui.expect(empty);
        timeIt(rows[0].screen, open);
        close();
    }
    if (n == 0) ui.expect(empty);
    open();
    auto& form = *screen;
    for (int i = 0; i < runs && n > 0; ++i) {
        timeIt(rows[1].screen, [&] { form.click(form.updateButton); });
        // On an empty table Update is not offered and the exit button would leave the screen.
        if (form.mode() != update::FileUpdateScreen::Mode::None) form.click(form.exitButton);
    }
    if (n > 0) {
        form.click(form.updateButton);
        for (int i = 0; i < runs; ++i) {
            form.typeText(member);
            enter();
            form.typeText(std::to_string(10 + i));
            enter();
            form.typeText(std::to_string(1000 + i));
            enter();
            form.remarksField.selectAll();
            form.typeText(" ");
            enter();
            ui.expect("Are the details correct?", Answer::Yes);
            ui.expect("Update another?", Answer::Yes);
            timeIt(rows[2].screen, [&] { enter(); });
        }
        form.click(form.exitButton);
    }
    for (int i = 0; i < runs; ++i) {
        form.click(form.addButton);
        form.typeText(fresh[static_cast<std::size_t>(i)]);
        ui.expect("Record not found.\rDo you want to add this record?", Answer::Yes);
        enter();
        for (const char* typed : {"bench", "ana", "b", "s", "031504", "9000", "0", "1000.5", ""}) {
            form.typeText(typed);
            enter();
        }
        ui.expect("Are the details correct?", Answer::Yes);
        ui.expect("Record has been added.");
        ui.expect("Add another?", Answer::No);
        timeIt(rows[3].screen, [&] { form.click(form.addButton); });
    }
    for (int i = 0; i < runs; ++i) {
        form.click(form.deleteButton);
        form.typeText(fresh[static_cast<std::size_t>(i)]);
        enter();
        ui.expect("Are you sure?", Answer::Yes);
        ui.expect("Record is now deleted !!!");
        if (n > 0 || i + 1 < runs) ui.expect("Delete another record?", Answer::No);
        timeIt(rows[4].screen, [&] { enter(); });
    }
    if (n > 0) {
        // One find untimed first: the deletes just committed, and the floor is timed warm too.
        form.click(form.findButton);
        form.typeText(member);
        enter();
        form.click(form.exitButton);
        for (int i = 0; i < runs; ++i) {
            form.click(form.findButton);
            form.typeText(member);
            timeIt(rows[5].screen, [&] { enter(); });
            for (int j = 0; j < 2; ++j) {
                timeIt(rows[6].screen, [&] { form.click(form.nextButton); });
                timeIt(rows[6].screen, [&] { form.click(form.previousButton); });
            }
            form.click(form.exitButton);
        }
    }
    for (int i = 0; i < runs; ++i) timeIt(rows[7].screen, [&] { form.showTotals(); });
    close();

    // The floor of each action, the same statements alone: first the writes, each in a
    // transaction of its own, then the reads, warmed by one untimed pass, so that none of them is
    // timed cold or right after a commit (a look-up timed so took six to ten times a warm one).
    Floor floor(folder / store::kDatabaseFileName);
    const char* firstRow = "SELECT rowid, * FROM tavtrndat ORDER BY korno, rowid LIMIT 1";
    const char* totals = "SELECT rowcount, loancount, penaltycents, paidcents FROM tavtrntot WHERE id = 1";
    const char* findSql = "SELECT rowid, * FROM tavtrndat WHERE korno = ? ORDER BY rowid LIMIT 1";
    const char* nextSql = "SELECT rowid, * FROM tavtrndat WHERE korno = ? AND rowid > 0 ORDER BY rowid LIMIT 1";
    for (int i = 0; i < runs; ++i) {
        if (n > 0)
            timeIt(rows[2].floor, [&] {
                // New amounts each run: a row written with the values it holds changes no page.
                floor.run(
                    "UPDATE tavtrndat SET penaltyamount = ?, amountpaid = ?, remarks = '', dateremark = "
                    "'' WHERE korno = ? AND loantype = 'S' AND dategranted = '01/02/03'",
                    {std::to_string(20 + i), std::to_string(2000 + i), member}, true);
            });
        timeIt(rows[3].floor, [&] {
            floor.run(
                "INSERT INTO tavtrndat (korno, surname, loantype, penaltyamount, amountpaid) VALUES (?, "
                "'BENCH', 'S', 0, 1000.5)",
                {fresh[static_cast<std::size_t>(i)]}, true);
        });
        timeIt(rows[4].floor, [&] {
            floor.run("DELETE FROM tavtrndat WHERE korno = ? AND loantype = 'S'",
                      {fresh[static_cast<std::size_t>(i)]}, true);
        });
    }
    auto reads = [&](bool timed) {
        Figures unused;
        auto take = [&](Figures& f, auto&& action) { timeIt(timed ? f : unused, action); };
        take(rows[0].floor, [&] {
            floor.run(totals, {});
            floor.run(firstRow, {});
        });
        take(rows[1].floor, [&] { floor.run(firstRow, {}); });
        if (n > 0) {
            take(rows[5].floor, [&] { floor.run(findSql, {member}); });
            take(rows[6].floor, [&] { floor.run(nextSql, {member}); });
        }
        take(rows[7].floor, [&] { floor.run(totals, {}); });
    };
    reads(false);
    for (int i = 0; i < runs; ++i) reads(true);
    if (ui.errors != 0 || ui.left() != 0) {
        std::fprintf(stderr, "the screen did not follow the script (%d unexpected, %d not shown)\n",
                     ui.errors, ui.left());
        return 1;
    }
    printRows(n, rows);
    if (n > 0) {
        const double found = median(work(rows[5].screen));
        const double bare = median(work(rows[5].floor));
        std::printf("%9ld | find by KOR number %.3f ms, warm prepared floor %.3f ms: ratio %.2f, target "
                    "within 3x: %s\n",
                    n, found, bare, found / bare, found <= 3 * bare ? "met" : "not met");
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 25;
    std::vector<long> sizes;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {0, 100000, 1000000};

    std::printf("runs per action: %d; times in ms; work = time less the disk's sync\n", runs);
    std::printf("%9s | %-30s | %8s | %8s | %8s | %8s | %8s | %8s\n", "rows", "action", "work med", "work max",
                "sync med", "total med", "floor", "floor sync");
    std::fflush(stdout);
    return bench::runEachSizeInChild("update_bench", sizes,
                                     [&](const fs::path& folder, long n) { return runSize(folder, n, runs); });
}
