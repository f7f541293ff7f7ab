/*
 * Checks openLoanDatabase. In a fresh folder it creates tavdata.db with the loan table tavtrndat
 * and the transmittal table transreptbl, in fixed column order and types, plus an index on korno.
 * The file and its journal are kept owner-only: mode 0600 on POSIX, no one else let in on Windows.
 * An old file opened to others is closed up again at the next open. Rows survive reopening, the
 * journal mode is delete, and synchronous is 3. Each test gets its own temporary folder from
 * TempFolderTest.
 */
#include "store/schema.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "support/owner_only.h"
#include "support/temp_folder.h"
#include "store/recordset.h"

namespace tav::store {
namespace {

namespace fs = std::filesystem;

using SchemaTest = testing::TempFolderTest;

std::vector<std::string> columns(Database& db, const std::string& table) {
    std::vector<std::string> out;
    Statement st = db.prepare("select name, type from pragma_table_info(?) order by cid");
    st.bind(1, table);
    while (st.step()) out.push_back(st.text("name") + " " + st.text("type"));
    return out;
}

TEST_F(SchemaTest, FreshFolderGetsTheFileAndBothTablesInColumnOrder) {
    ASSERT_FALSE(fs::exists(dir() / "tavdata.db"));
    Database db = openLoanDatabase(dir());
    EXPECT_TRUE(fs::exists(dir() / "tavdata.db"));

    EXPECT_EQ(columns(db, "tavtrndat"),
              (std::vector<std::string>{"korno TEXT", "surname TEXT", "givenname TEXT", "midinit TEXT",
                                        "loantype TEXT", "dategranted TEXT", "loanamount REAL",
                                        "penaltyamount REAL", "amountpaid REAL", "remarks TEXT",
                                        "dateremark TEXT"}));
    EXPECT_EQ(
        columns(db, "transreptbl"),
        (std::vector<std::string>{"eridnum TEXT", "applicmon TEXT", "sbrno TEXT", "filname TEXT",
                                  "totrec INTEGER", "totamtpd REAL", "datepd TEXT", "prinstat INTEGER"}));

    // The index tavtrndat_korno must cover exactly one column, korno.
    const Recordset idx = Recordset::open(db, "select * from pragma_index_info('tavtrndat_korno')");
    ASSERT_EQ(idx.recordCount(), 1u);
    EXPECT_EQ(idx.field("name").asText(), "korno");
}

#ifdef _WIN32
// Members' names and loans: the file and its journal are the owner's alone, read back as their
// security descriptors (Windows has no umask to try), and an old file open to others is closed up
// at the next open. SQLite gives the journal no descriptor of its own: it takes what the program
// folder, made owner-only, passes on to what is made in it.
TEST_F(SchemaTest, DatabaseAndJournalAreOwnerOnly) {
    platform::makeOwnerOnlyFolder(dir());
    std::string journal;
    {
        Database db = openLoanDatabase(dir());
        EXPECT_EQ(testing::othersLetIn(dir() / "tavdata.db"), "");
        // The open transaction keeps the uncommitted insert's journal on disk; in delete mode the
        // journal is removed at commit.
        Transaction tx(db);
        db.execute("insert into tavtrndat (korno) values (?)", {"1234567897"});
        ASSERT_TRUE(fs::exists(dir() / "tavdata.db-journal"));
        // The journal's descriptor is read inside the block, while the journal still exists, and
        // checked only after the Wine skip.
        journal = testing::othersLetIn(dir() / "tavdata.db-journal");
    }
    // The file is opened to everyone so the next open has something to close up.
    testing::openToEveryone(dir() / "tavdata.db");
    ASSERT_NE(testing::othersLetIn(dir() / "tavdata.db"), "") << "the file was not opened to others";
    openLoanDatabase(dir());
    EXPECT_EQ(testing::othersLetIn(dir() / "tavdata.db"), "");
    // The skip comes after the database file's checks, so under Wine only the journal check is
    // dropped.
    if (testing::underWine())
        GTEST_SKIP() << "the journal: Wine passes no folder's descriptor on to a file made in it, and a file "
                        "made with none of its own (SQLite's journal) gets the mode the umask gives";
    EXPECT_EQ(journal, "");
}
#else
mode_t modeOf(const fs::path& file) {
    struct stat st {};
    // 07777 keeps the permission bits with setuid, setgid and sticky. A failed stat gives 0, so a
    // missing file fails the 0600 check.
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Members' names and loans: owner-only whatever the umask, the journal too, and an old file left
// readable by others is closed up at the next open.
TEST_F(SchemaTest, DatabaseAndJournalAreOwnerOnly) {
    // With the umask at 0, any 0600 must come from the program and not from the process mask. The
    // old mask is restored before the last check.
    const mode_t oldMask = ::umask(0);
    {
        Database db = openLoanDatabase(dir());
        EXPECT_EQ(modeOf(dir() / "tavdata.db"), 0600u);
        Transaction tx(db);
        db.execute("insert into tavtrndat (korno) values (?)", {"1234567897"});
        ASSERT_TRUE(fs::exists(dir() / "tavdata.db-journal"));
        EXPECT_EQ(modeOf(dir() / "tavdata.db-journal"), 0600u);
    }
    // fs::perms::all stands for an old file left open to others.
    fs::permissions(dir() / "tavdata.db", fs::perms::all);
    openLoanDatabase(dir());
    ::umask(oldMask);
    EXPECT_EQ(modeOf(dir() / "tavdata.db"), 0600u);
}
#endif

TEST_F(SchemaTest, PositionalInsertFillsTransmittalColumnsInOrder) {
    Database db = openLoanDatabase(dir());
    // There is no column list, so values land by declared column order. 3 and 1 are integers and
    // 1234.5 is a real.
    db.execute("insert into transreptbl values (?, ?, ?, ?, ?, ?, ?, ?)",
               {"1234567897", "052024", "SBR1", "ACME2405", 3, 1234.5, "05/31/2024", 1});

    const Recordset rs = Recordset::open(db, "select * from transreptbl");
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.field("applicmon").asText(), "052024");
    EXPECT_EQ(rs.field("filname").asText(), "ACME2405");
    EXPECT_EQ(rs.field("totrec").asInt64(), 3);
    EXPECT_DOUBLE_EQ(rs.field("totamtpd").asDouble(), 1234.5);
    EXPECT_EQ(rs.field("prinstat").asInt64(), 1);
}

// The block closes the first connection before the second open.
TEST_F(SchemaTest, ReopeningKeepsRowsAndUsesDurableJournal) {
    {
        Database db = openLoanDatabase(dir());
        db.execute("insert into tavtrndat (korno) values (?)", {"1234567897"});
    }
    Database db = openLoanDatabase(dir());
    EXPECT_EQ(Recordset::open(db, "select korno from tavtrndat").recordCount(), 1u);
    EXPECT_EQ(Recordset::open(db, "pragma journal_mode").field("journal_mode").asText(), "delete");
    EXPECT_EQ(Recordset::open(db, "pragma synchronous").field("synchronous").asInt64(), 3)
        << "EXTRA: the folder is synced once the journal is deleted";
}

}  // namespace
}  // namespace tav::store
