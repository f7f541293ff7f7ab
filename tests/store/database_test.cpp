/*
 * Tests the SQLite wrapper on a fresh loan database from LoanDbTest. They cover bound values and
 * nulls, reuse after reset, Transaction rollback and commit, statements kept by the connection,
 * error messages, and refusal of SQL that would bypass binding. They also cover moves and the
 * notice a write gives when another copy holds the lock. countRows is the shared check, run on
 * whichever connection a test hands it.
 */
#include "store/database.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/waiting.h"
#include "store/db_fixture.h"
#include "store/recordset.h"
#include "support/other_copy.h"

namespace tav::store {
namespace {

using DatabaseTest = testing::LoanDbTest;

// Steps once without checking the result, relying on count(*) always yielding one row.
std::int64_t countRows(Database& db) {
    Statement st = db.prepare("select count(*) from tavtrndat");
    st.step();
    return st.integer(0);
}

TEST_F(DatabaseTest, QuotesAndNullsRoundTripThroughBoundValues) {
    Statement ins = db.prepare(
        "insert into tavtrndat (korno, surname, givenname, midinit, loanamount) values (?, ?, ?, ?, ?)");
    // bind returns the statement, so calls chain. nullptr binds SQL NULL, and the apostrophe needs
    // no escaping because the value never enters the SQL text.
    ins.bind(1, "1234567897").bind(2, std::string("O'NEIL")).bind(3, "").bind(4, nullptr).bind(5, 1500.25);
    // An insert yields no row, so step returns false.
    EXPECT_FALSE(ins.step());

    Statement sel = db.prepare("select * from tavtrndat where surname = ?");
    sel.bind(1, "O'NEIL");
    ASSERT_TRUE(sel.step());
    EXPECT_EQ(sel.text("surname"), "O'NEIL");
    // Column names are matched regardless of case.
    EXPECT_EQ(sel.text("KORNO"), "1234567897");
    EXPECT_FALSE(sel.isNull("givenname"));  // empty text stays text
    EXPECT_TRUE(sel.isNull("midinit"));
    EXPECT_DOUBLE_EQ(sel.real("loanamount"), 1500.25);
    EXPECT_FALSE(sel.step());
}

TEST_F(DatabaseTest, StatementRunsAgainAfterReset) {
    Statement ins = db.prepare("insert into tavtrndat (korno) values (?)");
    for (const char* k : {"1", "2", "3"}) {
        ins.bind(1, k);
        ins.step();
        // Reset readies the same prepared insert for the next value.
        ins.reset();
    }
    EXPECT_EQ(countRows(db), 3);
    // execute returns the number of rows changed, here the two whose korno is not 2.
    EXPECT_EQ(db.execute("update tavtrndat set remarks = ? where korno <> ?", {"H", "2"}), 2);
}

TEST_F(DatabaseTest, TransactionRollsBackWhenLeftByAnException) {
    db.execute("insert into tavtrndat (korno) values (?)", {"0000000000"});

    // Leaving the block by the exception, without commit, rolls back both the delete and the
    // insert.
    EXPECT_THROW(
        {
            Transaction tx(db);
            db.execute("delete from tavtrndat");
            db.execute("insert into tavtrndat (korno) values (?)", {"1234567897"});
            throw std::runtime_error("bad line");
        },
        std::runtime_error);

    const Recordset rs = Recordset::open(db, "select korno from tavtrndat");
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.field("korno").asText(), "0000000000");
}

TEST_F(DatabaseTest, CommittedTransactionIsSeenByAnotherConnection) {
    {
        Transaction tx(db);
        db.execute("insert into tavtrndat (korno) values (?)", {"1234567897"});
        tx.commit();
    }
    // A second connection sees the row once commit has run.
    Database other = openLoanDatabase(dir());
    EXPECT_EQ(countRows(other), 1);
}

// A kept statement is prepared once and run many times: each run sees its own values and
// leaves no read open, a run inside a run of the same SQL does not disturb the outer one, and
// the statements follow their connection when it is moved.
TEST_F(DatabaseTest, KeptStatementRunsAgainWithItsOwnValuesAndHoldsNoReadBetweenRuns) {
    for (const char* korno : {"1111111111", "1111111111", "2222222222"})
        db.execute("insert into tavtrndat (korno) values (?)", {korno});
    const char* count = "select count(*) from tavtrndat where korno = ?";
    struct Case {
        const char* korno;
        std::int64_t rows;
    };
    for (Case c : {Case{"1111111111", 2}, {"2222222222", 1}, {"3333333333", 0}, {"1111111111", 2}}) {
        // Fetched by its SQL on each pass. Each run sees only its own binding, so the repeated
        // first case still counts 2.
        KeptStatement run = db.kept(count);
        run->bind(1, c.korno);
        ASSERT_TRUE(run->step());
        EXPECT_EQ(run->integer(0), c.rows) << c.korno;
    }

    const char* all = "select korno from tavtrndat order by korno, rowid";
    {
        KeptStatement outer = db.kept(all);
        ASSERT_TRUE(outer->step());
        {
            // The same SQL while the outer run is mid-read gets its own statement, so the outer
            // cursor continues from its first row.
            KeptStatement inner = db.kept(all);
            int rows = 0;
            while (inner->step()) ++rows;
            EXPECT_EQ(rows, 3);
        }
        ASSERT_TRUE(outer->step());
        EXPECT_EQ(outer->text(0), "1111111111");
        ASSERT_TRUE(outer->step());
        EXPECT_EQ(outer->text(0), "2222222222");
        // Left standing on a row: the handle's end must still end the read.
    }
    // The other connection can write only if ending the kept handle released its read.
    Database other = openLoanDatabase(dir());
    EXPECT_NO_THROW(other.execute("insert into tavtrndat (korno) values (?)", {"4444444444"}));

    // The kept statements move with the connection and still work through the new owner.
    Database moved = std::move(db);
    KeptStatement run = moved.kept(count);
    run->bind(1, "4444444444");
    ASSERT_TRUE(run->step());
    EXPECT_EQ(run->integer(0), 1);
}

TEST_F(DatabaseTest, ErrorsCarrySqliteMessage) {
    try {
        db.exec("selec * from tavtrndat");
        FAIL() << "expected DbError";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("syntax error"), std::string::npos) << e.what();
    }
    try {
        db.prepare("select nothere from tavtrndat");
        FAIL() << "expected DbError";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("no such column: nothere"), std::string::npos) << e.what();
    }
}

TEST_F(DatabaseTest, RefusesWhatWouldBypassBinding) {
    // A second statement would never see its values; a wrong count would leave some null.
    EXPECT_THROW(db.prepare("delete from tavtrndat; delete from transreptbl"), DbError);
    // One value for two placeholders, or two for one, throws before any row is written.
    EXPECT_THROW(db.execute("insert into tavtrndat (korno, surname) values (?, ?)", {"1"}), DbError);
    EXPECT_THROW(db.execute("insert into tavtrndat (korno) values (?)", {"1", "2"}), DbError);
    EXPECT_EQ(countRows(db), 0);

    Statement st = db.prepare("select korno from tavtrndat");
    // Asking for a column the query does not return throws instead of giving an index.
    EXPECT_THROW(st.columnIndex("surname"), DbError);
}

TEST_F(DatabaseTest, MovedFromDatabaseIsClosed) {
    Database moved = std::move(db);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.exec("select 1"), DbError);
}

// Opening does not create a missing folder.
TEST(Database, OpenFailsInAMissingFolder) {
    EXPECT_THROW(Database::open("/nonexistent-folder-for-tav/tavdata.db"), DbError);
}

// A write that finds the database locked by another copy waits for it, and the process's notice
// is told once the wait has lasted half a second; a write that finds it free is silent.
TEST_F(DatabaseTest, AWriteThatWaitsForAnotherCopyIsToldOnceAndOneThatDoesNotIsNot) {
    const std::filesystem::path file = db.file();
    // Opens a second connection to the same file and takes an exclusive lock. Returning the
    // connection keeps it, and the lock, alive while held.
    auto writeAlone = [file]() -> std::shared_ptr<void> {
        auto other = std::make_shared<Database>(Database::open(file));
        other->exec("BEGIN EXCLUSIVE");
        return other;
    };
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another copy writes" : "nobody else");
        int told = 0;
        platform::setOtherCopyNotice([&told] { ++told; });
        {
            std::optional<testing::OtherCopy> other;
            // Held for 1.5 seconds, past the half-second after which the notice fires, so the
            // insert waits and is told once.
            if (another) other.emplace(writeAlone, std::chrono::milliseconds(1500));
            db.execute("insert into tavtrndat (korno) values (?)", {another ? "1" : "2"});
        }
        // Cleared so the notice no longer refers to told once it goes out of scope.
        platform::setOtherCopyNotice({});
        EXPECT_EQ(told, another ? 1 : 0);
    }
    // Both inserts land, the first once the other copy let go.
    EXPECT_EQ(countRows(db), 2);
}

}  // namespace
}  // namespace tav::store
