/*
 * Calls the loan-table functions directly on a database opened from the program directory, below
 * the screen. Each test seeds rows with the fixture's addRows and compares table() snapshots taken
 * before and after a call. A call that should change nothing must leave every row equal, and one
 * that should change a row may touch only that row and its own columns. Results come back as a
 * ChangeResult whose kind is Done, Duplicate or NotFound.
 */
#include "update/loan_changes.h"

#include <gtest/gtest.h>

#include "update/update_fixture.h"

namespace tav::update {
namespace {

using store::Value;
using text::Money;

class LoanChanges : public testing::UpdateFixture {};

// Builds a complete NewLoan in which only number, loan type and grant date vary; the names and the
// three amounts are fixed (1,000.00, 12.50 and 500.25 from cents), and both remark texts are
// empty.
NewLoan loanOf(const std::string& korno, const std::string& loantype, const std::string& dategranted) {
    return {korno,
            "ANA",
            "B",
            "CRUZ",
            loantype,
            dategranted,
            Money::fromCents(100000),
            Money::fromCents(1250),
            Money::fromCents(50025),
            "",
            ""};
}

// The screen asks loanExists first, but addLoan is what the command line and any later caller
// reach: it must refuse on its own a second row of the member's loan type, whatever its date,
// and leave the table as it was.
TEST_F(LoanChanges, AddRefusesTheMembersLoanTypeAgainWhateverTheDate) {
    addRows(sampleRows());
    store::Database db = store::openLoanDatabase(programDir());
    struct Case {
        NewLoan loan;
        ChangeResult::Kind kind;
    };
    // The duplicate key is number and loan type only: 0000000013 S is refused on two dates.
    // 0000000039 S is accepted once and then refused, because the earlier case in this same loop
    // added it, so the case order matters.
    const Case cases[] = {
        {loanOf("0000000013", "S", "02/02/02"), ChangeResult::Kind::Duplicate},
        {loanOf("0000000013", "S", "01/01/20"), ChangeResult::Kind::Duplicate},
        {loanOf("1234567897", "C", "12/12/12"), ChangeResult::Kind::Duplicate},
        {loanOf("0000000013", "H", "02/02/02"), ChangeResult::Kind::Done},
        {loanOf("0000000039", "S", "02/02/02"), ChangeResult::Kind::Done},
        {loanOf("0000000039", "S", "03/03/03"), ChangeResult::Kind::Duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loan.korno + " " + c.loan.loantype + " " + c.loan.dategranted);
        // A snapshot before each call lets a refused add prove the table is untouched, not only
        // that the kind came back as Duplicate.
        const auto before = table();
        EXPECT_EQ(addLoan(db, c.loan).kind, c.kind);
        const auto after = table();
        if (c.kind == ChangeResult::Kind::Duplicate) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            // A new row comes last in table(), and columns 0 and 4 hold its number and loan type.
            EXPECT_EQ(after.back()[0], Value(c.loan.korno));
            EXPECT_EQ(after.back()[4], Value(c.loan.loantype));
        }
    }
}

// Each payment goes into its own column of the row with that key and no other row; penalty and
// amount paid always differ so that a swap between them shows.
TEST_F(LoanChanges, UpdateWritesEachValueToItsOwnColumn) {
    addRows(sampleRows());
    store::Database db = store::openLoanDatabase(programDir());
    struct Case {
        LoanKey key;
        Payment payment;
    };
    // The amounts cover a large value, zero, a negative value and one cent. The last case writes
    // empty remarks, so blank text must be stored as an empty string.
    const Case cases[] = {
        {{"0000000013", "S", "02/02/02"},
         {Money::fromCents(125000), Money::fromCents(100050), "T", "06/30/05"}},
        {{"1234567897", "H", "01/10/05"}, {Money::fromCents(0), Money::fromCents(-15025), "H", "01/02/03"}},
        {{"0000000026", "S", "07/07/07"}, {Money::fromCents(9999999), Money::fromCents(1), "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.korno + " " + c.key.loantype);
        const auto before = table();
        ASSERT_EQ(updateLoan(db, c.key, c.payment).kind, ChangeResult::Kind::Done);
        const auto after = table();
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // A row is the target when both number and loan type match; each case's pair must
            // match exactly one row, which the changed count checks.
            const bool isKey = after[i][0] == Value(c.key.korno) && after[i][4] == Value(c.key.loantype);
            if (!isKey) {
                EXPECT_EQ(after[i], before[i]) << "row " << i;
                continue;
            }
            ++changed;
            EXPECT_EQ(after[i][7].asDouble(), c.payment.penaltyamount.toDouble());
            EXPECT_EQ(after[i][8].asDouble(), c.payment.amountpaid.toDouble());
            EXPECT_EQ(after[i][9], Value(c.payment.remarks));
            EXPECT_EQ(after[i][10], Value(c.payment.dateremark));
            // Columns 0 to 6 must come through the update unchanged; only columns 7 to 10 may be
            // written.
            for (int col : {0, 1, 2, 3, 4, 5, 6})
                EXPECT_EQ(after[i][col], before[i][col]) << "column " << col;
        }
        EXPECT_EQ(changed, 1);
    }
}

// Numbers are stored as text: the row keyed "13" must stay apart from "0000000013", which it would
// equal if either side were compared as a number. The apostrophes check that names and remarks are
// stored and found unchanged.
TEST_F(LoanChanges, NumbersAreBoundAsTextAndApostrophesFoundUnchanged) {
    addRows({{"0000000013", "D'ANGELO", "S", "02/02/02", 1, 0, 0, "H", "01/02/2003"},
             {"13", "NUMBER", "S", "02/02/02", 1, 0, 0}});
    store::Database db = store::openLoanDatabase(programDir());
    const store::LoanWalk rows = memberLoans(db, "0000000013");
    ASSERT_EQ(rows.recordCount(), 1u);
    EXPECT_EQ(rows.field("surname").asText(), "D'ANGELO");
    EXPECT_TRUE(loanExists(db, "0000000013", "S"));
    EXPECT_FALSE(loanExists(db, "0000000013", "H"));
    const LoanKey key{"0000000013", "S", "02/02/02"};
    EXPECT_EQ(updateLoan(db, key, {text::Money::fromCents(150), {}, "T", "O'CLOCK"}).kind,
              ChangeResult::Kind::Done);
    EXPECT_EQ(memberLoans(db, "0000000013").field("dateremark").asText(), "O'CLOCK");
    EXPECT_EQ(memberLoans(db, "13").field("penaltyamount").asDouble(), 0) << "the other row untouched";
    // Same number and type but another date is NotFound, so delete matches the whole key,
    // including the date.
    EXPECT_EQ(deleteLoan(db, {"0000000013", "S", "01/01/01"}).kind, ChangeResult::Kind::NotFound);
    EXPECT_EQ(deleteLoan(db, key).kind, ChangeResult::Kind::Done);
    // The row keyed "13" survives the delete of 0000000013.
    EXPECT_EQ(memberLoans(db, "13").recordCount(), 1u);
}

}  // namespace
}  // namespace tav::update
