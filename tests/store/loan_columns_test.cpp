/*
 * Checks that an insert built from any chosen list of loan columns names them in the list's order,
 * and that placeOf gives each column's bind place in that list. The row is then read back to show
 * each value landed in the column it was bound for. A second test pins the full column list to the
 * table's order and checks one column's name text.
 */
#include "store/loan_columns.h"

#include <gtest/gtest.h>

#include "store/db_fixture.h"
#include "store/statement.h"

namespace tav::store {
namespace {

using Col = LoanColumn;
using LoanColumnsTest = testing::LoanDbTest;

// A statement built from a list of columns in any order binds each value to the column it names.
TEST_F(LoanColumnsTest, AnInsertBindsEachValueToTheColumnItNames) {
    // The list is out of table order on purpose, so a binding that assumed table order would put
    // values in the wrong columns.
    constexpr std::array kSome = {Col::remarks, Col::amountpaid, Col::korno, Col::penaltyamount,
                                  Col::surname};
    EXPECT_EQ(
        insertLoanRow(kSome),
        "INSERT INTO tavtrndat (remarks, amountpaid, korno, penaltyamount, surname) VALUES (?, ?, ?, ?, ?)");
    Statement insert = db.prepare(insertLoanRow(kSome));
    // The binds run in a different order from kSome, so each value's place comes only from
    // placeOf. Places count from 1, as Statement::bind does, so korno, third in kSome, binds at 3.
    insert.bind(placeOf(kSome, Col::korno), std::string("0102030405"))
        .bind(placeOf(kSome, Col::surname), std::string("CRUZ"))
        .bind(placeOf(kSome, Col::penaltyamount), 1.5)
        .bind(placeOf(kSome, Col::amountpaid), 250.25)
        .bind(placeOf(kSome, Col::remarks), std::string("H"));
    insert.step();
    Statement row =
        db.prepare("SELECT korno, surname, penaltyamount, amountpaid, remarks, dateremark FROM tavtrndat");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "0102030405");
    EXPECT_EQ(row.text(1), "CRUZ");
    EXPECT_EQ(row.real(2), 1.5);
    EXPECT_EQ(row.real(3), 250.25);
    EXPECT_EQ(row.text(4), "H");
    // dateremark was not in the list, so the insert leaves it null.
    EXPECT_TRUE(row.isNull(5));
    // A column absent from the list gets place 0, which no parameter has.
    EXPECT_EQ(placeOf(kSome, Col::dateremark), 0);
}

TEST(LoanColumns, ListIsTheTablesOrder) {
    EXPECT_EQ(
        loanColumnList(),
        "korno, surname, givenname, midinit, loantype, dategranted, loanamount, penaltyamount, amountpaid, "
        "remarks, dateremark");
    EXPECT_STREQ(columnName(Col::dategranted), "dategranted");
}

}  // namespace
}  // namespace tav::store
