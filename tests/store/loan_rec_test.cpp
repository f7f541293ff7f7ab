/*
 * Checks loadLoanRec, which copies the recordset's current row into a LoanRec. Names are
 * upper-cased and cut or padded by characters to fixed widths: 15 for surname and given name, 2
 * for the middle initial. Money columns become Money cents, and null columns become blanks or
 * zeros. A null remark keeps the record's earlier remark date and calls the hide callback once.
 * With no current row the record stays as it was. previous() supplies earlier values so that any
 * field a load keeps shows up.
 */
#include "store/loan_rec.h"

#include "store/db_fixture.h"

namespace tav::store {
namespace {

class LoadLoanRecTest : public testing::LoanDbTest {
  protected:
    // Values go in the table's column order, with nullptr standing for an SQL null.
    void insert(const std::vector<Value>& row) {
        db.execute(
            "insert into tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks, dateremark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            row);
    }
    // Ordering by korno lets a test with several rows know which row is current first.
    Recordset all() { return Recordset::open(db, "select * from tavtrndat order by korno"); }

    // A record as an earlier row left it, so that what a load keeps is visible.
    static LoanRec previous() {
        LoanRec r;
        r.korno = "9999999999";
        r.kornoText = "9999999999";
        r.surname = "OLD            ";
        r.remarks = "T";
        r.loantype = "S";
        r.loanamount = 7.0;
        r.dateremark = "01/02/2003";
        return r;
    }

    // hidden counts calls to the callback, which the tests show runs only when the row's remark is
    // null.
    int hidden = 0;
    std::function<void()> hide = [this] { ++hidden; };
};

TEST_F(LoadLoanRecTest, FullRowFillsEveryFieldFixedWidthAndUpperCased) {
    // 12.5 becomes 1250 cents and 1000.75 becomes 100075, and the one-letter initial "p" pads to
    // "P ".
    insert(
        {"1234567897", "dela cruz", "juan", "p", "s", "05/01/23", 12000.0, 12.5, 1000.75, "H", "06/01/2023"});
    const Recordset rs = all();

    LoanRec rec = previous();
    // Every column is present, so each of previous()'s values is overwritten and hide is never
    // called.
    loadLoanRec(rec, rs, hide);

    EXPECT_EQ(rec.korno, "1234567897");
    EXPECT_EQ(rec.kornoText, "1234567897");
    EXPECT_EQ(rec.surname, "DELA CRUZ      ");
    EXPECT_EQ(rec.givenname, "JUAN           ");
    EXPECT_EQ(rec.midinit, "P ");
    EXPECT_EQ(rec.loantype, "S");
    EXPECT_EQ(rec.dategranted, "05/01/23");
    EXPECT_DOUBLE_EQ(rec.loanamount, 12000.0);
    EXPECT_EQ(rec.penaltyamount, text::Money::fromCents(1250));
    EXPECT_EQ(rec.amountpaid, text::Money::fromCents(100075));
    EXPECT_EQ(rec.remarks, "H");
    EXPECT_EQ(rec.dateremark, "06/01/2023");
    EXPECT_EQ(hidden, 0);
}

TEST_F(LoadLoanRecTest, NamesAreCutAndPaddedByCharacters) {
    // The twenty-letter surname is cut to fifteen. "peña" is four characters, so it gets eleven
    // spaces of padding whatever its byte length.
    insert({"1234567897", "abcdefghijklmnopqrst", "peña", "ñ", "s", "0", 0.0, 0.0, 0.0, "", nullptr});
    LoanRec rec;
    loadLoanRec(rec, all(), hide);

    EXPECT_EQ(rec.surname, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(rec.givenname, "PEÑA           ");  // 15 characters, 16 bytes
    EXPECT_EQ(rec.midinit, "Ñ ");
    EXPECT_EQ(rec.remarks, " ");    // empty but not null: padded, no hiding
    EXPECT_EQ(rec.dateremark, "");  // null dateremark beside a present remark
    EXPECT_EQ(hidden, 0);
}

TEST_F(LoadLoanRecTest, NullColumnsGiveBlanksAndZerosAndHideTheRemarkDate) {
    // Every column but korno and dateremark is null, so the remark is null and the row's own
    // remark date must not be taken.
    insert({"1234567897", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            "07/07/07"});
    LoanRec rec = previous();
    loadLoanRec(rec, all(), hide);

    EXPECT_EQ(rec.korno, "1234567897");
    EXPECT_EQ(rec.surname, std::string(15, ' '));
    EXPECT_EQ(rec.givenname, std::string(15, ' '));
    EXPECT_EQ(rec.midinit, "  ");
    EXPECT_EQ(rec.loantype, "");
    EXPECT_EQ(rec.dategranted, "");
    EXPECT_DOUBLE_EQ(rec.loanamount, 0.0);
    EXPECT_EQ(rec.penaltyamount, text::Money());
    EXPECT_EQ(rec.amountpaid, text::Money());
    EXPECT_EQ(rec.remarks, " ");
    EXPECT_EQ(rec.dateremark, "01/02/2003");  // the row's own date is not taken without a remark
    EXPECT_EQ(hidden, 1);
}

TEST_F(LoadLoanRecTest, NullRemarksWithoutCallbackStillLoads) {
    insert({"1234567897", "x", "y", "z", "s", "0", 1.0, 0.0, 0.0, nullptr, nullptr});
    LoanRec rec = previous();
    // No callback is given, so a null remark must still load without one.
    loadLoanRec(rec, all());
    EXPECT_EQ(rec.remarks, " ");
    EXPECT_EQ(rec.dateremark, "01/02/2003");
}

TEST_F(LoadLoanRecTest, NoCurrentRowChangesNothing) {
    insert({"1234567897", "x", "y", "z", "s", "0", 1.0, 0.0, 0.0, nullptr, nullptr});

    // The three recordsets show three ways of having no current row: an empty result, one moved
    // past its end, and one moved before its start.
    const Recordset empty = Recordset::open(db, "select * from tavtrndat where korno = ?", {"0"});
    Recordset pastEnd = all();
    pastEnd.moveNext();
    Recordset beforeStart = all();
    beforeStart.movePrevious();

    for (const Recordset* rs : std::initializer_list<const Recordset*>{&empty, &pastEnd, &beforeStart}) {
        LoanRec rec = previous();
        loadLoanRec(rec, *rs, hide);
        // The whole record is compared, so any field a load touched would show.
        EXPECT_EQ(rec, previous());
    }
    EXPECT_EQ(hidden, 0);
}

TEST_F(LoadLoanRecTest, FollowsTheRecordsetsCurrentRow) {
    // The rows are inserted in reverse, so korno order, not insert order, decides which row is
    // first.
    insert({"2000000008", "second", "", "", "s", "0", 2.0, 0.0, 0.0, "T", "02/02/22"});
    insert({"1000000001", "first", "", "", "s", "0", 1.0, 0.0, 0.0, "H", "01/01/21"});
    Recordset rs = all();
    LoanRec rec;

    loadLoanRec(rec, rs, hide);
    EXPECT_EQ(rec.surname, "FIRST          ");
    rs.moveNext();
    loadLoanRec(rec, rs, hide);
    EXPECT_EQ(rec.korno, "2000000008");
    EXPECT_EQ(rec.kornoText, "2000000008");
    EXPECT_EQ(rec.surname, "SECOND         ");
    EXPECT_EQ(rec.dateremark, "02/02/22");
}

}  // namespace
}  // namespace tav::store
