/*
 * Checks Recordset, which runs a query once, keeps its rows, and moves through them with bof and
 * eof flags. It also checks Value, the field type that reads as text, double or integer. The
 * fixture adds three rows out of korno order. The tests cover an empty result standing at both
 * ends and moves that throw past either end. They also cover fields keeping their kind and nulls,
 * rows that outlive a delete by another connection, and Value's conversions.
 */
#include "store/recordset.h"

#include <stdexcept>

#include "store/db_fixture.h"

namespace tav::store {
namespace {

class RecordsetTest : public testing::LoanDbTest {
  protected:
    void SetUp() override {
        LoanDbTest::SetUp();
        // The rows are inserted out of order, so "order by korno" has real sorting to do.
        for (const char* k : {"3000000003", "1000000001", "2000000008"}) {
            db.execute("insert into tavtrndat (korno, loanamount) values (?, ?)", {k, 100.0});
        }
    }
};

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds) {
    Recordset rs = Recordset::open(db, "select * from tavtrndat where korno = ?", {"9999999999"});
    EXPECT_EQ(rs.recordCount(), 0u);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    // On an empty result, moveFirst and moveLast do not throw and leave it at both ends.
    rs.moveFirst();
    rs.moveLast();
    EXPECT_TRUE(rs.bof() && rs.eof());
    EXPECT_THROW(rs.moveNext(), DbError);
    EXPECT_THROW(rs.field("korno"), DbError);
}

TEST_F(RecordsetTest, MovesThroughRowsInQueryOrder) {
    Recordset rs = Recordset::open(db, "select * from tavtrndat order by korno");
    ASSERT_EQ(rs.recordCount(), 3u);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.field("korno").asText(), "1000000001");

    rs.moveNext();
    // Field lookup ignores case, so KORNO finds korno.
    EXPECT_EQ(rs.field("KORNO").asText(), "2000000008");
    rs.moveNext();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field("korno"), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);

    // From eof, movePrevious lands on the last row.
    rs.movePrevious();
    EXPECT_EQ(rs.field("korno").asText(), "3000000003");
    rs.moveFirst();
    // Moving back from the first row reaches bof, while eof stays false because there are rows.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_THROW(rs.movePrevious(), DbError);
    rs.moveNext();
    EXPECT_EQ(rs.field("korno").asText(), "1000000001");
    rs.moveLast();
    EXPECT_EQ(rs.field("korno").asText(), "3000000003");
}

TEST_F(RecordsetTest, FieldsKeepTheirKindAndNulls) {
    const Recordset rs = Recordset::open(
        db, "select korno, loanamount, remarks, count(*) over () as n from tavtrndat where korno = ?",
        {"2000000008"});
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.columnNames(), (std::vector<std::string>{"korno", "loanamount", "remarks", "n"}));
    EXPECT_TRUE(rs.field("loanamount").isReal());
    EXPECT_DOUBLE_EQ(rs.field("loanamount").asDouble(), 100.0);
    EXPECT_TRUE(rs.isNull("remarks"));
    EXPECT_EQ(rs.field("n").asInt64(), 1);
    // A misspelt column name throws DbError rather than reading as null.
    EXPECT_THROW(rs.field("surnam"), DbError);
}

TEST_F(RecordsetTest, RowsAreASnapshotThatDoesNotHoldTheFile) {
    const Recordset rs = Recordset::open(db, "select * from tavtrndat");
    Database other = openLoanDatabase(dir());
    // Another connection could not write while this query still held its read lock.
    EXPECT_EQ(other.execute("delete from tavtrndat"), 3);
    EXPECT_EQ(rs.recordCount(), 3u);
    // With no order by, the first row here is the first inserted.
    EXPECT_EQ(rs.field("korno").asText(), "3000000003");
}

TEST(Value, ConvertsAsTheScreensNeed) {
    EXPECT_EQ(Value().asText(), "");
    // Doubles print without trailing zeros, so 12.5 is "12.5" and not "12.500000".
    EXPECT_EQ(Value(12.5).asText(), "12.5");
    EXPECT_EQ(Value(0.1).asText(), "0.1");
    EXPECT_EQ(Value(std::int64_t{-42}).asText(), "-42");
    EXPECT_DOUBLE_EQ(Value(" 12.50 ").asDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Value().asDouble(), 0.0);
    // asInt64 truncates, so 99.99 gives 99.
    EXPECT_EQ(Value(99.99).asInt64(), 99);
    // Text with trailing letters, or empty text, throws, while a null Value reads as 0.0.
    EXPECT_THROW(Value("12a").asDouble(), std::invalid_argument);
    EXPECT_THROW(Value("").asDouble(), std::invalid_argument);
}

}  // namespace
}  // namespace tav::store

namespace tav::store {
namespace {

TEST(ValueText, NumbersReadAsPlainText) {
    // A whole double prints with no decimal point or exponent.
    EXPECT_EQ(Value(100000.0).asText(), "100000");
    EXPECT_EQ(Value(150.5).asText(), "150.5");
    EXPECT_EQ(Value(static_cast<std::int64_t>(42)).asText(), "42");
    EXPECT_EQ(Value().asText(), "");
}

}  // namespace
}  // namespace tav::store
