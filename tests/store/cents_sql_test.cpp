#include "store/cents_sql.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "store/db_fixture.h"
#include "store/totals.h"
#include "text/money.h"

namespace tav::store {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class CentsSql : public testing::LoanDbTest {
  protected:
    std::optional<std::int64_t> sqlCents(const Value& amount) {
        Statement query = db.prepare("SELECT " + centsSql("?1"));
        query.bind(1, amount);
        EXPECT_TRUE(query.step());
        if (query.isNull(0)) return std::nullopt;
        return query.integer(0);
    }
};

// One rule, in C++ and in SQL: half away from zero on the decimal text, where the binary value
// of 2.675 (2.67499999...) rounded by round(x * 100) gives 267.
TEST_F(CentsSql, RoundsAsMoneyDoesAtTheEdges) {
    const struct {
        double amount;
        std::int64_t cents;
    } cases[] = {
        {2.675, 268},          {1.005, 101},          {0.285, 29},           {8.345, 835},
        {1.015, 102},          {0.125, 13},           {0.005, 1},            {0.004, 0},
        {-2.675, -268},        {-1.005, -101},        {-0.005, -1},          {-0.004, 0},
        {0.1 + 0.2, 30},       {12.5, 1250},          {0.0, 0},              {-0.0, 0},
        {99999.99, 9999999},   {99999.995, 10000000}, {-99999.995, -10000000}, {999999.495, 99999950},
        {999999.49, 99999949}, {9999999.995, 1000000000}, {1234567.895, 123456790},
        {99999999999.995, 10000000000000}, {-12345678901.235, -1234567890124},
        {1e20, kMax},          {-1e20, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Money::fromDouble(c.amount).cents(), c.cents) << c.amount;
        EXPECT_EQ(sqlCents(c.amount), c.cents) << c.amount;
    }
}

TEST_F(CentsSql, KeepsANullAndCountsTextAsSqliteDoes) {
    EXPECT_EQ(sqlCents(Value()), std::nullopt);
    EXPECT_EQ(sqlCents(std::string(" 12.345")), 1235);
    EXPECT_EQ(sqlCents(std::string("abc")), 0);
}

// Every amount with a half cent from -100.005 to 100.005, one in 9,997 up to a million, and the
// doubles either side of each: C++ and SQL give the same cents.
TEST_F(CentsSql, AgreesWithMoneyOnHalfCents) {
    Statement query = db.prepare("SELECT " + centsSql("?1"));
    int disagreements = 0;
    const auto compare = [&](std::int64_t thousandths) {
        const double half = static_cast<double>(thousandths) / 1000.0;
        for (double x : {half, std::nextafter(half, -1e300), std::nextafter(half, 1e300)}) {
            query.reset();
            query.bind(1, x);
            ASSERT_TRUE(query.step());
            if (query.integer(0) != text::Money::fromDouble(x).cents() && ++disagreements <= 5)
                ADD_FAILURE() << "C++ and SQL differ on " << x;
        }
    };
    for (std::int64_t k = -100005; k <= 100005; k += 10) compare(k);
    for (std::int64_t k = -1000000005; k <= 1000000005; k += 99970) compare(k);
    EXPECT_EQ(disagreements, 0);
}

// Rows holding amounts that are not whole cents (a database written elsewhere) give the kept
// totals, the sum over the rows and Money the same figures.
TEST_F(CentsSql, TotalsOfRowsBetweenCentsAgreeWithMoney) {
    const double paid[] = {2.675, 1.005, 0.285, -0.005};
    std::int64_t expected = 0;
    for (double x : paid) {
        db.execute("INSERT INTO tavtrndat (korno, penaltyamount, amountpaid) VALUES ('0102030405', ?, ?)",
                   {x, x});
        expected += text::Money::fromDouble(x).cents();
    }
    EXPECT_EQ(expected, 268 + 101 + 29 - 1);
    EXPECT_EQ(loanTotals(db).amountPaid.cents(), expected);
    EXPECT_EQ(loanTotals(db).penalty.cents(), expected);
    EXPECT_EQ(sumLoanTotals(db), loanTotals(db));
    db.execute("UPDATE tavtrndat SET amountpaid = 1.015 WHERE amountpaid = 2.675");
    EXPECT_EQ(loanTotals(db).amountPaid.cents(), expected - 268 + 102);
    db.execute("DELETE FROM tavtrndat WHERE amountpaid = 1.005");
    EXPECT_EQ(loanTotals(db), sumLoanTotals(db));
}

// A database whose triggers round as before (round(x * 100)) opens with its triggers and its
// kept totals made anew by today's rule.
TEST_F(CentsSql, ADatabaseWithTheOldTriggersIsTotalledAgain) {
    db.execute("INSERT INTO tavtrndat (korno, penaltyamount, amountpaid) VALUES ('0102030405', 0, 2.675)");
    db.exec(
        "DROP TRIGGER tavtrndat_total_insert; "
        "CREATE TRIGGER tavtrndat_total_insert AFTER INSERT ON tavtrndat BEGIN UPDATE tavtrntot SET "
        "rowcount = rowcount + 1, paidcents = paidcents + coalesce(cast(round(NEW.amountpaid * 100) AS "
        "INTEGER), 0); END; "
        "UPDATE tavtrntot SET paidcents = 267;");
    db.close();
    db = openLoanDatabase(dir());
    EXPECT_EQ(loanTotals(db).amountPaid.cents(), 268);
    db.execute("INSERT INTO tavtrndat (korno, penaltyamount, amountpaid) VALUES ('0102030405', 0, 1.005)");
    EXPECT_EQ(loanTotals(db).amountPaid.cents(), 268 + 101);
    EXPECT_EQ(loanTotals(db), sumLoanTotals(db));
}

}  // namespace
}  // namespace tav::store
