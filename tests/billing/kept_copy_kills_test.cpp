// A replacement of the loan table killed at every step the disk sees (each write, data sync,
// rename and folder sync, by SIGKILL in a forked child): after the next start's clean-up, BACKUP
// holds at most ten kept copies, none of them a second name of the live database file, and the
// table is the one before or the one after.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "billing/kept_tables.h"
#include "platform/cleanup.h"
#include "platform/device_faults.h"
#include "store/schema.h"
#include "support/file_identity.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using platform::DeviceStep;
using Kind = ImportResult::Kind;

std::uint64_t inodeOf(const fs::path& file) { return testing::fileIdentity(file); }

const char* nameOf(DeviceStep step) {
    switch (step) {
        case DeviceStep::Write:
            return "write";
        case DeviceStep::Sync:
            return "sync";
        case DeviceStep::Rename:
            return "rename";
        case DeviceStep::FolderSync:
            return "folder sync";
    }
    return "?";
}

class KeptCopyKills : public BillingFixture {
  protected:
    fs::path backup() const { return keptTablesFolder(programDir()); }
    fs::path dbFile() const { return programDir() / store::kDatabaseFileName; }
    fs::path bill() const { return disketteDir() / "BILL0406.TXT"; }
    KeptTables keep() const { return {backup(), clock.now()}; }

    // Ten kept copies already, and rows in the table.
    void fillBackup() {
        writeFile(bill(), fixture("billing_registered.txt"));
        for (int i = 0; i < kKeptTableCount; ++i) {
            seedOldRows();
            clock.set({2026, 12, 7, 10, i, 0});
            store::Database db = store::openLoanDatabase(programDir());
            ASSERT_EQ(
                importLoanFile(db, bill(), store::ChooserMode::CopyBilling, std::string(kRegistered), keep())
                    .kind,
                Kind::Done);
        }
        seedOldRows();
        clock.set({2026, 12, 7, 11, 0, 0});
        ASSERT_EQ(listKeptTables(backup()).size(), 10u);
    }

    // Runs `route` in a child killed at the `nth` `step`; false once the route ran to its end
    // without reaching it.
    bool killedAt(DeviceStep step, int nth, const std::function<ImportResult()>& route) {
#ifdef _WIN32
        (void)step, (void)nth, (void)route;
        return false;
#else
        const pid_t pid = ::fork();
        if (pid == 0) {
            platform::FailingDevice power(step, nth, [] { ::raise(SIGKILL); });
            const ImportResult result = route();
            ::_exit(result.kind == Kind::Done ? 0 : 3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the route itself failed";
        return false;
#endif
    }

    // Kills `route` at each step in turn, each time from the same start, and checks the next start.
    void killEverywhere(const std::function<ImportResult()>& route) {
#ifdef _WIN32
        GTEST_SKIP() << "each kill is a SIGKILL of a forked child, and Windows has no fork()";
#endif
        fillBackup();
        const fs::path start = root / "start";
        fs::copy(programDir(), start, fs::copy_options::recursive);
        const auto before = rows();
        std::vector<std::vector<std::vector<std::string>>> seen;
        int kills = 0;
        for (const DeviceStep step :
             {DeviceStep::Write, DeviceStep::Sync, DeviceStep::Rename, DeviceStep::FolderSync}) {
            for (int nth = 1;; ++nth) {
                fs::remove_all(programDir());
                fs::copy(start, programDir(), fs::copy_options::recursive);
                const bool killed = killedAt(step, nth, route);
                SCOPED_TRACE(std::string("killed at ") + nameOf(step) + " " + std::to_string(nth));
                {
                    // The next start.
                    const platform::ProgramFolderLock lock = platform::holdProgramFolder(session.folders);
                    const std::vector<fs::path> kept = listKeptTables(backup());
                    EXPECT_LE(kept.size(), 10u);
                    for (const fs::path& copy : kept)
                        EXPECT_NE(inodeOf(copy), inodeOf(dbFile())) << copy.filename() << " is tavdata.db";
                    seen.push_back(rows());
                }
                if (!killed) break;
                ++kills;
            }
        }
        EXPECT_GE(kills, 2) << "the route was killed at its steps";
        const auto after = seen.back();
        EXPECT_NE(after, before);
        for (const auto& table : seen) EXPECT_TRUE(table == before || table == after);
    }
};

TEST_F(KeptCopyKills, ImportByANewFile) {
    killEverywhere([this] {
        store::Database db = store::openLoanDatabase(programDir());
        return importLoanFile(db, bill(), store::ChooserMode::CopyBilling, std::string(kRegistered), keep());
    });
}

TEST_F(KeptCopyKills, ImportInPlace) {
    killEverywhere([this] {
        store::Database db = store::openLoanDatabase(programDir());
        const store::Database other = store::openLoanDatabase(programDir());
        return importLoanFile(db, bill(), store::ChooserMode::CopyBilling, std::string(kRegistered), keep());
    });
}

TEST_F(KeptCopyKills, RestoreOfAKeptCopy) {
    killEverywhere([this] {
        store::Database db = store::openLoanDatabase(programDir());
        return restoreKeptTable(db, listKeptTables(backup()).front(), keep());
    });
}

}  // namespace
}  // namespace tav::billing
