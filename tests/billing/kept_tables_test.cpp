#include "billing/kept_tables.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>

#include "billing/billing_fixture.h"
#include "billing/chosen_file.h"
#include "billing/import.h"
#include "store/schema.h"
#include "support/owner_only.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

class KeptTablesTest : public BillingFixture {
  protected:
    fs::path folder() const { return keptTablesFolder(programDir()); }
    KeptTables keep() const { return {folder(), clock.now()}; }

    void seedSignsAndRemarkDates() {
        seedOldRows();
        store::Database db = store::openLoanDatabase(programDir());
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, loanamount, penaltyamount, amountpaid, remarks, "
            "dateremark) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {"7777777777", "MINUS", 12.0, -3.25, -150.75, "H", "12/01/2026"});
    }

    void importRegistered() {
        writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
        session.programFolderPath = disketteDir().string();
        // A table that holds rows is replaced on Yes to the question.
        if (const std::size_t now = rows().size(); now > 0)
            ui.expectMsg(
                "The loan table holds " + std::to_string(now) +
                    " rows now.\rThe file BILL0406.TXT holds 4 rows.\rThe present table will be kept "
                    "in " +
                    folder().string() + ".\rReplace the loan table with the file?",
                forms::Buttons::YesNoDefaultNo, forms::Icon::Question, "Copy Billing Records",
                forms::Answer::Yes);
        ui.expectMsg("Copy Billing Records Done.\r4 rows read.");
        importChosenFile(context, store::ChooserMode::CopyBilling, "BILL0406.TXT");
    }

    ImportResult restore(const fs::path& copy) {
        store::Database db = store::openLoanDatabase(programDir());
        return restoreKeptTable(db, copy, keep());
    }
};

// A wrong file imported by mistake is undone from the copy kept before it: every row and
// column, signs, nulls and remark dates included, comes back.
TEST_F(KeptTablesTest, TheTableBeforeAnImportIsKeptAndComesBackExactly) {
    seedSignsAndRemarkDates();
    const auto before = rows();
    importRegistered();
    ASSERT_NE(rows(), before);

    const std::vector<fs::path> kept = listKeptTables(folder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename(), "tavtrndat-000001-20261207-090500.db");
    EXPECT_EQ(testing::othersLetIn(kept[0]), "");

    const auto imported = rows();
    clock.set({2026, 12, 7, 9, 6, 0});
    const ImportResult result = restore(kept[0].filename());
    EXPECT_EQ(result.kind, Kind::Done) << result.message;
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(rows(), before);

    ASSERT_EQ(listKeptTables(folder()).size(), 2u) << "the restore kept the table it replaced";
    EXPECT_EQ(restore(listKeptTables(folder())[1]).kind, Kind::Done);
    EXPECT_EQ(rows(), imported);
}

TEST_F(KeptTablesTest, TheNewestTenAreKept) {
    for (int i = 0; i < kKeptTableCount + 2; ++i) {
        seedOldRows();
        clock.set({2026, 12, 7, 10, i, 0});
        importRegistered();
    }
    clock.set({2026, 12, 7, 10, 59, 0});
    importRegistered();
    importRegistered();  // same second: a second copy, not a lost one
    const std::vector<fs::path> kept = listKeptTables(folder());
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front().filename(), "tavtrndat-000005-20261207-100400.db");
    EXPECT_EQ(kept[8].filename(), "tavtrndat-000013-20261207-105900.db");
    EXPECT_EQ(kept[9].filename(), "tavtrndat-000014-20261207-105900.db");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 10)
        << "no temporary copy is left";
}

// With ten copies kept, restoring the oldest keeps the table it replaces as an eleventh: the
// copy dropped to stay at ten is the next oldest, never the one the clerk restored from.
TEST_F(KeptTablesTest, RestoringTheOldestOfTenKeepsIt) {
    for (int i = 0; i < kKeptTableCount; ++i) {
        seedOldRows();
        clock.set({2026, 12, 7, 11, i, 0});
        importRegistered();
    }
    std::vector<fs::path> kept = listKeptTables(folder());
    ASSERT_EQ(kept.size(), 10u);
    const fs::path oldest = kept.front();
    const fs::path nextOldest = kept[1];
    clock.set({2026, 12, 7, 12, 0, 0});
    ASSERT_EQ(restore(oldest.filename()).kind, Kind::Done);
    kept = listKeptTables(folder());
    EXPECT_EQ(kept.size(), 10u);
    EXPECT_TRUE(fs::exists(oldest)) << "the copy restored from stays";
    EXPECT_FALSE(fs::exists(nextOldest));
    EXPECT_EQ(kept.back().filename(), "tavtrndat-000011-20261207-120000.db");
}

// A clock that was once ahead named ten copies for 2030: the copies made once it is right again
// are still the newest, and the 2030 ones go first.
TEST_F(KeptTablesTest, ACopyMadeAfterTheClockWasAheadIsStillTheNewest) {
    for (int i = 0; i < kKeptTableCount; ++i) {
        seedOldRows();
        clock.set({2030, 1, 1, 10, i, 0});
        importRegistered();
    }
    const std::vector<fs::path> ahead = listKeptTables(folder());
    clock.set({2026, 12, 7, 10, 0, 0});
    for (int i = 0; i < 2; ++i) {
        seedOldRows();
        importRegistered();
    }
    const std::vector<fs::path> kept = listKeptTables(folder());
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept[8].filename(), "tavtrndat-000011-20261207-100000.db");
    EXPECT_EQ(kept[9].filename(), "tavtrndat-000012-20261207-100000.db");
    EXPECT_FALSE(fs::exists(ahead[0]));
    EXPECT_FALSE(fs::exists(ahead[1]));
    EXPECT_EQ(kept[0], ahead[2]);
}

// Copies named by the clock alone, by an earlier version, are older than any numbered one.
TEST_F(KeptTablesTest, CopiesNamedByTheClockAloneAreTheOldest) {
    seedOldRows();
    importRegistered();
    const fs::path numbered = listKeptTables(folder()).at(0);
    fs::copy_file(numbered, folder() / "tavtrndat-20991231-235959-01.db");
    fs::copy_file(numbered, folder() / "tavtrndat-20000101-000000-02.db");
    EXPECT_EQ(listKeptTables(folder()),
              (std::vector<fs::path>{folder() / "tavtrndat-20000101-000000-02.db",
                                     folder() / "tavtrndat-20991231-235959-01.db", numbered}));
}

// Links with kept copies' names (to a copy, to a file elsewhere, to nothing) and names of
// another shape are not kept copies: never listed, never counted, never deleted.
TEST_F(KeptTablesTest, OnlyRegularFilesWithAKeptNameAreKeptCopies) {
    seedOldRows();
    importRegistered();
    const fs::path real = listKeptTables(folder()).at(0);
    writeFile(root / "elsewhere.db", "not ours to delete");
    std::vector<fs::path> planted;
    for (int i = 0; i < kKeptTableCount; ++i) {
        char name[64];
        // Both shapes: numbered, and named by the clock alone.
        if (i % 2 == 0) {
            std::snprintf(name, sizeof name, "tavtrndat-%06d-20000101-000000.db", i);
        } else {
            std::snprintf(name, sizeof name, "tavtrndat-20000101-0000%02d-01.db", i);
        }
        planted.push_back(folder() / name);
        const std::error_code ec = testing::plantLink(i % 3 == 0   ? real
                                                      : i % 3 == 1 ? root / "elsewhere.db"
                                                                   : root / "none",
                                                      planted.back());
        if (ec || !testing::isLinkThere(planted.back()))
            GTEST_SKIP() << testing::kNoLink << (ec ? ": " + ec.message() : std::string());
    }
    for (const char* odd : {"tavtrndat-1-20000101-000000.db", "tavtrndat-000001-20000101-000000.db.bak",
                            "xtavtrndat-000001-20000101-000000.db"})
        writeFile(folder() / odd, "x");
    EXPECT_EQ(listKeptTables(folder()), std::vector<fs::path>{real});

    seedOldRows();
    importRegistered();
    const std::vector<fs::path> kept = listKeptTables(folder());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], real);
    for (const fs::path& link : planted) EXPECT_TRUE(testing::isLinkThere(link)) << link;
    EXPECT_EQ(readFile(root / "elsewhere.db"), "not ours to delete");
    EXPECT_EQ(namesIn(folder()).size(), 2u + planted.size() + 3u);
}

// A copy whose amounts hold what this program never writes (text, a blob, a number past what the
// diskette file carries) is refused, naming the row and column, and nothing changes; amounts at
// the very limits come back.
TEST_F(KeptTablesTest, ACopyWithAmountsOfAnotherKindIsRefused) {
    struct Case {
        const char* column;
        const char* value;  // as SQL writes it
        bool refused;
    };
    const Case cases[] = {
        {"loanamount", "'5000 pesos'", true}, {"penaltyamount", "'abc'", true},
        {"amountpaid", "''", true},           {"penaltyamount", "X'0102'", true},
        {"amountpaid", "1e308", true},        {"penaltyamount", "-1e308", true},
        {"loanamount", "999999.5", true},     {"loanamount", "-9223372036854775808", true},
        {"penaltyamount", "100000.00", true}, {"amountpaid", "-99999.995", true},
        {"loanamount", "999999.49", false},   {"penaltyamount", "-99999.99", false},
        {"amountpaid", "99999", false},       {"amountpaid", "NULL", false},
    };
    seedOldRows();
    importRegistered();
    const fs::path good = listKeptTables(folder()).at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        const fs::path copy = root / "strange.db";
        // Removed first: MinGW's copy_file takes any two files of one drive for the same file.
        fs::remove(copy);
        fs::copy_file(good, copy);
        {
            store::Database db = store::Database::open(copy);
            db.exec("UPDATE tavtrndat SET " + std::string(c.column) + " = " + c.value + " WHERE rowid = 2");
        }
        const auto before = rows();
        const std::set<std::string> kept = namesIn(folder());
        const ImportResult result = restore(copy);
        if (c.refused) {
            EXPECT_EQ(result.kind, Kind::Failed);
            EXPECT_EQ(result.message,
                      copy.string() + " holds a value the loan table never holds, in row 2, " + c.column);
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(namesIn(folder()), kept);
        } else {
            EXPECT_EQ(result.kind, Kind::Done) << result.message;
        }
    }
}

TEST_F(KeptTablesTest, AnEmptyTableLeavesNoCopy) {
    importRegistered();
    EXPECT_TRUE(listKeptTables(folder()).empty());
}

TEST_F(KeptTablesTest, WhatIsNotAKeptCopyChangesNothing) {
    seedOldRows();
    const auto before = rows();
    fs::create_directories(folder());
    writeFile(folder() / "ACME0406.txt", fixture("billing_registered.txt"));
    const std::string noCopy = " is not a kept copy of the loan table.";
    EXPECT_EQ(restore("tavtrndat-20991231-000000-01.db").message,
              (folder() / "tavtrndat-20991231-000000-01.db").string() + noCopy);
    EXPECT_EQ(restore(folder()).message, folder().string() + noCopy);
    const ImportResult text = restore(folder() / "ACME0406.txt");
    EXPECT_EQ(text.kind, Kind::Failed);
    EXPECT_EQ(text.message.rfind("Error in restoration... ", 0), 0u) << text.message;

    {
        store::Database other = store::Database::open(folder() / "other.db");
        other.exec("CREATE TABLE something (x)");
    }
    EXPECT_EQ(restore(folder() / "other.db").message, (folder() / "other.db").string() + noCopy);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(listKeptTables(folder()).empty());
}

struct FailedCommitCase {
    const char* what;
    std::function<ImportResult(store::Database&, const KeptTables&, const fs::path& oldest,
                               const fs::path& bill)>
        replace;
};

void PrintTo(const FailedCommitCase& c, std::ostream* os) { *os << c.what; }

class KeptTablesFailedCommit : public KeptTablesTest,
                               public ::testing::WithParamInterface<FailedCommitCase> {};

// The disk fills at the commit: the table stays as it was, and so does BACKUP. No copy of the
// unchanged table takes the place of the oldest real undo copy.
TEST_P(KeptTablesFailedCommit, LeavesBackupExactlyAsItWas) {
    for (int i = 0; i < kKeptTableCount; ++i) {
        seedOldRows();
        clock.set({2026, 12, 7, 13, i, 0});
        importRegistered();
    }
    const std::set<std::string> before = namesIn(folder());
    const auto rowsBefore = rows();
    ASSERT_EQ(listKeptTables(folder()).size(), 10u);

    store::Database db = store::openLoanDatabase(programDir());
    sqlite3_commit_hook(
        db.handle(), [](void*) { return 1; }, nullptr);
    clock.set({2026, 12, 7, 14, 0, 0});
    const fs::path bill = disketteDir() / "BILL0406.TXT";
    const ImportResult result = GetParam().replace(db, keep(), listKeptTables(folder()).front(), bill);
    EXPECT_EQ(result.kind, Kind::Failed) << result.message;
    sqlite3_commit_hook(db.handle(), nullptr, nullptr);

    EXPECT_EQ(namesIn(folder()), before);
    EXPECT_EQ(rows(), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    ImportAndRestore, KeptTablesFailedCommit,
    ::testing::Values(FailedCommitCase{"import",
                                       [](store::Database& db, const KeptTables& keep, const fs::path&,
                                          const fs::path& bill) {
                                           // Another connection open: the table is replaced in place,
                                           // through the commit that fails.
                                           const store::Database other = store::openLoanFile(db.file());
                                           return importLoanFile(db, bill, store::ChooserMode::CopyBilling,
                                                                 std::string("1234567897"), keep);
                                       }},
                      FailedCommitCase{"restore of the oldest",
                                       [](store::Database& db, const KeptTables& keep, const fs::path& oldest,
                                          const fs::path&) { return restoreKeptTable(db, oldest, keep); }}));

}  // namespace
}  // namespace tav::billing
