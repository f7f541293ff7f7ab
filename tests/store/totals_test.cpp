#include "store/totals.h"

#include <gtest/gtest.h>

#include "store/db_fixture.h"

namespace tav::store {
namespace {

class Totals : public testing::LoanDbTest {
  protected:
    void add(const char* korno, Value penalty, Value paid) {
        db.execute("INSERT INTO tavtrndat (korno, penaltyamount, amountpaid) VALUES (?, ?, ?)",
                   {std::string(korno), penalty, paid});
    }
};

TEST_F(Totals, EmptyTableHasNothing) { EXPECT_EQ(loanTotals(db), LoanTotals{}); }

// Two rows of one member are two loan rows; a row without a penalty is not counted but its
// payment is summed, as the summary query does.
TEST_F(Totals, CountsLoanRowsAndSumsToTheCent) {
    add("0102030405", 5.0, 100.0);
    add("0102030405", 0.0, 200.0);
    add("0203040506", 0.1, -0.2);
    add("0304050607", Value(), 0.3);
    const LoanTotals totals = loanTotals(db);
    EXPECT_EQ(totals.count, 3);
    EXPECT_EQ(totals.rows, 4);
    EXPECT_EQ(totals.penalty.cents(), 510);
    EXPECT_EQ(totals.amountPaid.cents(), 30010);
    EXPECT_EQ(totals.grandTotal().cents(), 30520);
}

}  // namespace
}  // namespace tav::store
