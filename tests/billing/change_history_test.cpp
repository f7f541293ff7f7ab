#include <gtest/gtest.h>

#include <tuple>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "billing/kept_tables.h"
#include "store/history.h"
#include "store/schema.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

// One recorded field: who, month, change, field, old value, new value.
using Entry = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

class ImportHistory : public BillingFixture {
  protected:
    KeptTables keep() const { return {keptTablesFolder(programDir()), clock.now()}; }
    store::Actor clerk() const { return {"clerk2", "072005", clock.now()}; }

    std::vector<Entry> history(store::Database& db) {
        std::vector<Entry> entries;
        store::forEachChange(db, std::nullopt, [&](const store::HistoryEntry& e) {
            entries.emplace_back(e.user, e.month, std::string(store::kindName(e.kind)), e.change.field,
                                 e.change.before, e.change.after);
        });
        return entries;
    }
    std::vector<Entry> history() {
        store::Database db = store::openLoanDatabase(programDir());
        return history(db);
    }

    // A change recorded before the imports, which every later table must still carry.
    void recordEarlierChange() {
        store::Database db = store::openLoanDatabase(programDir());
        store::recordChange(db, {"clerk1", "052005", {2026, 12, 6, 8, 0, 0}}, store::ChangeKind::Updated,
                            {"9999999999", "S", "01/01/03", "OLD, ROW Z"}, {{"amountpaid", "0.00", "2.25"}});
    }
};

const Entry kEarlier{"clerk1", "052005", "update", "amountpaid", "0.00", "2.25"};

// Copy Billing and Restore Backup each record the file, the rows and the grand total before and
// after, under the month the file's header names; the history recorded before survives each
// replacement, whether the rows went into a new file or into the table in place.
TEST_F(ImportHistory, ImportsAndRestoresAreRecordedWithTheTableBeforeAndAfter) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "by a new file");
        fs::remove(programDir() / store::kDatabaseFileName);
        seedOldRows();
        recordEarlierChange();
        writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
        writeFile(disketteDir() / "ABCD0506.txt", fixture("diskette-ABCD0506-four-loans.txt"));
        {
            store::Database db = store::openLoanDatabase(programDir());
            // A second connection makes the import replace the rows in place.
            std::optional<store::Database> other;
            if (inPlace) other = store::openLoanFile(db.file());
            ASSERT_EQ(importLoanFile(db, disketteDir() / "BILL0406.TXT", store::ChooserMode::CopyBilling,
                                     std::string(kRegistered), keep(), {}, clerk())
                          .kind,
                      Kind::Done);
            ASSERT_EQ(importLoanFile(db, disketteDir() / "ABCD0506.txt", store::ChooserMode::RestoreBackup,
                                     std::nullopt, keep(), {}, clerk())
                          .kind,
                      Kind::Done);
        }
        const std::vector<Entry> expected = {
            kEarlier,
            {"clerk2", "062004", "import", "file", "", "BILL0406.TXT"},
            {"clerk2", "062004", "import", "rows", "2", "4"},
            {"clerk2", "062004", "import", "total", "3.75", "3134.70"},
            {"clerk2", "062005", "restore", "file", "", "ABCD0506.txt"},
            {"clerk2", "062005", "restore", "rows", "4", "4"},
            {"clerk2", "062005", "restore", "total", "3134.70", "203.05"},
        };
        EXPECT_EQ(history(), expected);
    }
}

// An import that does not happen (the clerk says No, a line is refused) records nothing.
TEST_F(ImportHistory, AnImportThatDoesNotHappenIsNotRecorded) {
    seedOldRows();
    recordEarlierChange();
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    writeFile(disketteDir() / "BAD.TXT", fixture("billing-letter-in-loan-amount-line-3.txt"));
    store::Database db = store::openLoanDatabase(programDir());
    EXPECT_EQ(importLoanFile(db, disketteDir() / "BILL0406.TXT", store::ChooserMode::CopyBilling,
                             std::string(kRegistered), keep(), [](std::int64_t, long) { return false; }, clerk())
                  .kind,
              Kind::Declined);
    EXPECT_NE(importLoanFile(db, disketteDir() / "BAD.TXT", store::ChooserMode::CopyBilling,
                             std::string(kRegistered), keep(), {}, clerk())
                  .kind,
              Kind::Done);
    EXPECT_EQ(history(db), std::vector<Entry>{kEarlier});
}

// The kept copies are whole databases: a copy restored into a database that lost its history
// (a new file) brings the copy's history back, and the restore is recorded after it.
TEST_F(ImportHistory, ARestoredKeptCopyBringsItsHistoryBack) {
    seedOldRows();
    recordEarlierChange();
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    {
        store::Database db = store::openLoanDatabase(programDir());
        ASSERT_EQ(importLoanFile(db, disketteDir() / "BILL0406.TXT", store::ChooserMode::CopyBilling,
                                 std::string(kRegistered), keep(), {}, clerk())
                      .kind,
                  Kind::Done);
    }
    const std::vector<fs::path> kept = listKeptTables(keptTablesFolder(programDir()));
    ASSERT_EQ(kept.size(), 1u);

    fs::remove(programDir() / store::kDatabaseFileName);
    store::Database db = store::openLoanDatabase(programDir());
    ASSERT_TRUE(history(db).empty());
    clock.set({2026, 12, 7, 9, 30, 0});
    const ImportResult result = restoreKeptTable(db, kept[0], keep(), {"clerk3", "", clock.now()});
    ASSERT_EQ(result.kind, Kind::Done) << result.message;
    const std::vector<Entry> expected = {
        kEarlier,
        {"clerk3", "", "restore", "file", "", kept[0].filename().string()},
        {"clerk3", "", "restore", "rows", "0", "2"},
        {"clerk3", "", "restore", "total", "0.00", "3.75"},
    };
    EXPECT_EQ(history(db), expected);

    // Restored again: the entries it already holds are not doubled.
    clock.set({2026, 12, 7, 9, 31, 0});
    ASSERT_EQ(restoreKeptTable(db, kept[0], keep(), {"clerk3", "", clock.now()}).kind, Kind::Done);
    EXPECT_EQ(history(db).size(), expected.size() + 3);
}

}  // namespace
}  // namespace tav::billing
