// Replacing a loan table that holds rows: by a new file put in the old one's place when nothing
// else has the database open, in place otherwise. Either way the rows, the other tables, the kept
// totals and the kept copy come out the same, and a replacement that does not happen leaves the
// database file, its folder and BACKUP exactly as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "billing/kept_tables.h"
#include "platform/cleanup.h"
#include "platform/device_faults.h"
#include "store/schema.h"
#include "support/file_identity.h"
#include "store/totals.h"
#include "support/table_rows.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

std::uint64_t inodeOf(const fs::path& file) {
    const std::uint64_t id = testing::fileIdentity(file);
    EXPECT_NE(id, 0u) << file;
    return id;
}

class ImportReplacement : public BillingFixture {
  public:
    static void place(const fs::path& file, const std::string& bytes) { writeFile(file, bytes); }
    static std::string billing(const std::string& name) { return fixture(name); }

  protected:
    fs::path dbFile() const { return programDir() / store::kDatabaseFileName; }
    fs::path backup() const { return keptTablesFolder(programDir()); }
    fs::path bill() const { return disketteDir() / "BILL0406.TXT"; }

    // Two old loan rows and a transmittal record, which no import may touch.
    void seed() {
        seedOldRows();
        store::Database db = store::openLoanDatabase(programDir());
        db.execute("INSERT INTO transreptbl VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {"1234567897", "0406", "SBR-1", "ACME0406.TXT", 4, 1234.5, "04/30/2006", 1});
    }

    std::vector<std::vector<std::string>> transmittals() {
        store::Database db = store::openLoanDatabase(programDir());
        return testing::tableRows(db, "SELECT * FROM transreptbl ORDER BY rowid");
    }

    ImportResult import(store::Database& db, const fs::path& file, const ConfirmReplace& confirm = {}) {
        return importLoanFile(db, file, store::ChooserMode::CopyBilling, std::string(kRegistered),
                              KeptTables{backup(), clock.now()}, confirm);
    }
};

// What else holds the database while the import runs, and so which way the table is replaced.
struct Holder {
    const char* what;
    bool byNewFile;
    // Opens what it holds; kept until the end of the case.
    std::function<std::shared_ptr<void>(const fs::path& programFolder)> hold;
};

void PrintTo(const Holder& h, std::ostream* os) { *os << h.what; }

class ImportReplacementWays : public ImportReplacement, public ::testing::WithParamInterface<Holder> {};

TEST_P(ImportReplacementWays, RowsOtherTablesTotalsAndTheKeptCopyComeOutTheSame) {
    seed();
    const auto oldRows = rows();
    const auto oldTransmittals = transmittals();
    const std::uint64_t oldFile = inodeOf(dbFile());
    writeFile(bill(), fixture("billing_registered.txt"));
    // This copy's own run lock, as the program holds it (on Windows a file of the folder's).
    const platform::ProgramFolderLock own = platform::holdProgramFolder(session.folders);
    std::set<std::string> program = namesIn(programDir());
    program.insert("BACKUP");
    const std::shared_ptr<void> held = GetParam().hold(programDir());
    store::Database db = store::openLoanDatabase(programDir());
    const ImportResult result = import(db, bill());
    ASSERT_EQ(result.kind, Kind::Done) << result.message;
    EXPECT_EQ(result.rows, 4);

    // The connection given is on the new table, whichever way it came.
    EXPECT_EQ(store::loanTotals(db).rows, 4);
    EXPECT_EQ(store::loanTotals(db), store::sumLoanTotals(db));
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(rows()[2][1], "PEÑA");
    EXPECT_EQ(transmittals(), oldTransmittals);
    EXPECT_EQ(namesIn(programDir()), program) << "no temporary file is left";

    const std::vector<fs::path> kept = listKeptTables(backup());
    ASSERT_EQ(kept.size(), 1u);
    if (GetParam().byNewFile) {
        EXPECT_EQ(inodeOf(kept[0]), oldFile) << "the old file itself is the kept copy";
        EXPECT_NE(inodeOf(dbFile()), oldFile);
    } else {
        EXPECT_EQ(inodeOf(dbFile()), oldFile) << "replaced in place";
        EXPECT_NE(inodeOf(kept[0]), oldFile);
    }

    // Nothing open elsewhere is left reading the old rows.
    store::Database fresh = store::openLoanDatabase(programDir());
    EXPECT_EQ(store::loanTotals(fresh).rows, 4);

    // The kept copy brings the old table back, every column of it.
    db.close();
    store::Database again = store::openLoanDatabase(programDir());
    const ImportResult restored = restoreKeptTable(again, kept[0], KeptTables{backup(), clock.now()});
    ASSERT_EQ(restored.kind, Kind::Done) << restored.message;
    EXPECT_EQ(rows(), oldRows);
    EXPECT_EQ(transmittals(), oldTransmittals);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, ImportReplacementWays,
    ::testing::Values(Holder{"nothing else: a new file takes the old one's place", true,
                             [](const fs::path&) { return std::shared_ptr<void>(); }},
                      Holder{"another connection of this process: in place", false,
                             [](const fs::path& folder) {
                                 return std::make_shared<store::Database>(store::openLoanDatabase(folder));
                             }},
                      Holder{"another copy of the program running there: in place", false,
                             [](const fs::path& folder) {
                                 platform::Folders other;
                                 other.program = folder;
                                 return std::make_shared<platform::ProgramFolderLock>(
                                     platform::holdProgramFolder(other));
                             }}),
    [](const ::testing::TestParamInfo<Holder>& info) {
        return info.index == 0 ? "Alone" : info.index == 1 ? "SecondConnection" : "SecondCopy";
    });

// A replacement by a new file that stops before the rename: the database file is the same file
// with the same rows, and the program folder and BACKUP hold what they held.
struct Stop {
    const char* what;
    Kind kind;
    std::function<void(ImportReplacement&, const fs::path& bill, const fs::path& backup)> prepare;
    bool confirm;
    int asks;  // the question comes only once the whole file has been read
    std::optional<platform::DeviceStep> diskRefuses = std::nullopt;  // its first time
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.what; }

class ImportReplacementStops : public ImportReplacement, public ::testing::WithParamInterface<Stop> {};

TEST_P(ImportReplacementStops, LeaveTheFileAndItsFoldersAsTheyWere) {
    seed();
    // A kept copy from before, so BACKUP is not empty to begin with.
    writeFile(bill(), fixture("billing_registered.txt"));
    {
        store::Database db = store::openLoanDatabase(programDir());
        ASSERT_EQ(import(db, bill()).kind, Kind::Done);
    }
    seed();
    clock.set({2026, 12, 7, 10, 0, 0});
    GetParam().prepare(*this, bill(), backup());
    const auto oldRows = rows();
    const std::uint64_t oldFile = inodeOf(dbFile());
    const std::set<std::string> program = namesIn(programDir());
    const std::set<std::string> kept = namesIn(backup());

    store::Database db = store::openLoanDatabase(programDir());
    int asked = 0;
    std::optional<platform::FailingDevice> disk;
    if (GetParam().diskRefuses) disk.emplace(*GetParam().diskRefuses, 1, EIO);
    const ImportResult result = import(db, bill(), [&](std::int64_t, long) {
        ++asked;
        return GetParam().confirm;
    });
    disk.reset();
    EXPECT_EQ(result.kind, GetParam().kind) << result.message;
    EXPECT_EQ(asked, GetParam().asks);
    EXPECT_EQ(inodeOf(dbFile()), oldFile);
    EXPECT_EQ(rows(), oldRows);
    EXPECT_EQ(namesIn(programDir()), program);
    EXPECT_EQ(namesIn(backup()), kept);
    EXPECT_EQ(store::loanTotals(db), store::sumLoanTotals(db));
}

const char* stopName(std::size_t index) {
    static const char* const names[] = {"RefusedLine", "Declined", "SyncRefused", "RenameRefused"};
    return names[index];
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ImportReplacementStops,
    ::testing::Values(Stop{"a line that cannot be read", Kind::InvalidAmounts,
                           [](ImportReplacement&, const fs::path& bill, const fs::path&) {
                               ImportReplacement::place(
                                   bill,
                                   ImportReplacement::billing("billing-letter-in-loan-amount-line-3.txt"));
                           },
                           true, 0},
                      Stop{"No to the question", Kind::Declined,
                           [](ImportReplacement&, const fs::path&, const fs::path&) {}, false, 1},
                      Stop{"the disk refuses to sync the new file", Kind::Failed,
                           [](ImportReplacement&, const fs::path&, const fs::path&) {}, true, 1,
                           platform::DeviceStep::Sync},
                      Stop{"the disk refuses the rename", Kind::Failed,
                           [](ImportReplacement&, const fs::path&, const fs::path&) {}, true, 1,
                           platform::DeviceStep::Rename}),
    [](const ::testing::TestParamInfo<Stop>& info) { return std::string(stopName(info.index)); });

}  // namespace
}  // namespace tav::billing
