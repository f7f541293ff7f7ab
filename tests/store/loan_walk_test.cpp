#include "store/loan_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/db_fixture.h"

namespace tav::store {
namespace {

using Rowids = std::vector<std::int64_t>;

// Rows out of KOR-number order, one number three times with other rows stored in between.
class LoanWalkTest : public testing::LoanDbTest {
  protected:
    void SetUp() override {
        LoanDbTest::SetUp();
        for (const char* korno : {"0500000003", "0100000005", "0300000001", "0100000005", "0900000008",
                                  "0300000001", "0100000005"})
            db.execute("INSERT INTO tavtrndat (korno, surname) VALUES (?, ?)", {korno, "S"});
    }

    // The order a reading of the whole table gives, independent of the walk.
    Rowids expected(const char* sql, std::vector<Value> params = {}) {
        Statement query = db.prepare(sql);
        query.bindAll(params);
        Rowids out;
        while (query.step()) out.push_back(query.integer(0));
        return out;
    }

    static std::int64_t rowid(const LoanWalk& walk) { return walk.field("rowid").asInt64(); }

    static Rowids forward(LoanWalk& walk) {
        Rowids out;
        walk.moveFirst();
        for (; !walk.eof(); walk.moveNext()) out.push_back(rowid(walk));
        return out;
    }
    static Rowids backward(LoanWalk& walk) {
        Rowids out;
        walk.moveLast();
        for (; !walk.bof(); walk.movePrevious()) out.push_back(rowid(walk));
        return out;
    }
};

TEST_F(LoanWalkTest, WalksEveryRowAndOneMembersRowsInTheOrderOfAFullReading) {
    struct Case {
        const char* what;
        LoanWalk walk;
        Rowids order;
    };
    Case cases[] = {
        {"every row", LoanWalk::allRows(db), expected("SELECT rowid FROM tavtrndat ORDER BY korno, rowid")},
        {"a member of three rows", LoanWalk::memberRows(db, "0100000005"),
         expected("SELECT rowid FROM tavtrndat WHERE korno = ? ORDER BY rowid", {"0100000005"})},
        {"a member of one row", LoanWalk::memberRows(db, "0900000008"), {5}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.walk.recordCount(), c.order.size());
        ASSERT_FALSE(c.walk.bof() || c.walk.eof());
        EXPECT_EQ(rowid(c.walk), c.order.front());
        EXPECT_EQ(forward(c.walk), c.order);
        EXPECT_EQ(backward(c.walk), Rowids(c.order.rbegin(), c.order.rend()));
    }
    EXPECT_EQ(cases[0].order, (Rowids{2, 4, 7, 3, 6, 1, 5}));
}

// The count read with the first row is the member's, and the walk it gives walks as the plain one.
TEST_F(LoanWalkTest, AMembersCountReadWithItsFirstRow) {
    for (const char* korno : {"0100000005", "0900000008", "0200000009"}) {
        SCOPED_TRACE(korno);
        std::size_t loans = 99;
        LoanWalk counted = LoanWalk::memberRows(db, korno, &loans);
        LoanWalk plain = LoanWalk::memberRows(db, korno);
        EXPECT_EQ(loans, plain.recordCount());
        EXPECT_EQ(counted.bof(), plain.bof());
        EXPECT_EQ(forward(counted), forward(plain));
    }
}

// Past either end the walk turns back as a recordset does: from EOF Prev gives the last row, from
// BOF Next the first; moving on past an end throws; an empty walk stands at both ends.
TEST_F(LoanWalkTest, EndsBehaveAsARecordsetsDo) {
    LoanWalk walk = LoanWalk::memberRows(db, "0300000001");
    walk.moveNext();
    walk.moveNext();
    EXPECT_TRUE(walk.eof());
    EXPECT_FALSE(walk.bof());
    EXPECT_THROW(walk.moveNext(), DbError);
    walk.movePrevious();
    EXPECT_EQ(rowid(walk), 6);
    walk.movePrevious();
    walk.movePrevious();
    EXPECT_TRUE(walk.bof());
    EXPECT_THROW(walk.movePrevious(), DbError);
    walk.moveNext();
    EXPECT_EQ(rowid(walk), 3);

    LoanWalk none = LoanWalk::memberRows(db, "0200000009");
    EXPECT_TRUE(none.bof() && none.eof());
    EXPECT_EQ(none.recordCount(), 0u);
    EXPECT_THROW(none.moveNext(), DbError);
    EXPECT_THROW(none.field("korno"), DbError);
    EXPECT_TRUE(LoanWalk().bof() && LoanWalk().eof());
}

// The place is a key: rows added or deleted around it, the walk's own row included, leave Next
// and Prev going to the neighbours the table has now.
TEST_F(LoanWalkTest, ChangesAroundThePlaceAreFollowed) {
    LoanWalk walk = LoanWalk::allRows(db);
    walk.moveNext();
    ASSERT_EQ(rowid(walk), 4);
    db.execute("DELETE FROM tavtrndat WHERE rowid = 4");
    db.execute("INSERT INTO tavtrndat (korno) VALUES ('0100000005')");  // rowid 8, after 7
    Rowids seen;
    for (int i = 0; i < 3; ++i) {
        walk.moveNext();
        seen.push_back(rowid(walk));
    }
    EXPECT_EQ(seen, (Rowids{7, 8, 3}));
    walk.movePrevious();
    EXPECT_EQ(rowid(walk), 8);

    LoanWalk at = LoanWalk::allRowsAt(db, "0300000001", 6);
    EXPECT_EQ(rowid(at), 6);
    db.execute("DELETE FROM tavtrndat WHERE rowid = 6");
    LoanWalk gone = LoanWalk::allRowsAt(db, "0300000001", 6);
    EXPECT_FALSE(gone.bof() || gone.eof());
    EXPECT_EQ(gone.row().recordCount(), 0u);
    gone.moveNext();
    EXPECT_EQ(rowid(gone), 1);
    gone.movePrevious();
    EXPECT_EQ(rowid(gone), 3);
    EXPECT_EQ(gone.recordCount(), 6u);
}

}  // namespace
}  // namespace tav::store
