/*
 * Checks that one fixed-width detail line is read the same way by the Copy Billing import and the
 * Restore Backup import, and refused the same way when it is bad. fileOf builds a whole file
 * around the line: the header, the line, a ballast line, and for a backup a trailer whose totals
 * match the two detail lines. The parametrized test imports each case in both modes and compares
 * the stored rows. The refusal test changes one field of a good line and expects the same message
 * and line number in both modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "billing/billing_fixture.h"
#include "billing/chosen_file.h"
#include "billing/import.h"
#include "store/schema.h"

namespace tav::billing {
namespace {

using store::ChooserMode;
using Row = std::vector<std::string>;

const std::string kHeader = "001234567897ACME TRADING                  0406";
// Follows every case line so that a backup's payment total stays positive whatever the case holds.
const std::string kBallast = "100990000018CRUZ           ANA            B C26010200100000000000100000 H";
// The row expected from kBallast: a loan of 1000 with 1000 paid, which is the 100000 cents fileOf
// adds to the trailer's payment total.
const Row kBallastRow = {"0990000018", "CRUZ", "ANA",  "B", "C",     "01/02/26",
                         "1000",       "0",    "1000", "H", "<null>"};

// One detail line read the same by Copy Billing and Restore Backup, but for the amount paid where
// position 72 holds "-": the agency's file leaves that position unread, a backup keeps the sign
// that the writer put there.
struct ReadCase {
    const char* what;
    std::string line;
    // Expected row after Copy Billing, in eleven columns; index 7 is the penalty and index 8 the
    // amount paid.
    Row copied;
    const char* restoredPaid = nullptr;  // nullptr: as copied
};

// Lets gtest name a failing parameter by its what text.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// Each line ends in CRLF. For a backup the trailer adds the ballast's 100000 cents to the paid
// total, e.g. penalty 12345 and paid 0 give "990002", then "000012345" and "00100000". A case paid
// of -15025 still gives a positive 84975.
std::string fileOf(ChooserMode mode, const std::string& line, std::int64_t penaltyCents,
                   std::int64_t paidCents) {
    std::string out = kHeader + "\r\n" + line + "\r\n" + kBallast + "\r\n";
    if (mode == ChooserMode::RestoreBackup) {
        char trailer[64];
        std::snprintf(trailer, sizeof trailer, "990002%09lld%08lld", static_cast<long long>(penaltyCents),
                      static_cast<long long>(paidCents + 100000));
        out += std::string(trailer) + "\r\n";
    }
    return out;
}

// Turns stored text into cents, rounding to the nearest cent: "123.45" gives 12345 even when the
// double is 12344.999.
std::int64_t centsOf(const std::string& stored) { return std::llround(std::stod(stored) * 100); }

class LoanLinesBothModes : public BillingFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LoanLinesBothModes, ReadTheDetailLineAlike) {
    const ReadCase& c = GetParam();
    for (ChooserMode mode : {ChooserMode::CopyBilling, ChooserMode::RestoreBackup}) {
        SCOPED_TRACE(chooserTitle(mode));
        Row expected = c.copied;
        // In a restore, a '-' at position 72 makes the paid column negative.
        if (mode == ChooserMode::RestoreBackup && c.restoredPaid != nullptr) expected[8] = c.restoredPaid;
        // The trailer's figures come from the expected row, so the restore's total check sees the
        // same numbers as the line.
        writeFile(disketteDir() / "LOANS.TXT",
                  fileOf(mode, c.line, centsOf(expected[7]), centsOf(expected[8])));
        {
            // The block closes the connection before the table is read back.
            store::Database db = store::openLoanDatabase(programDir());
            const ImportResult result = importLoanFile(db, disketteDir() / "LOANS.TXT", mode, kRegistered);
            ASSERT_EQ(result.kind, ImportResult::Kind::Done) << result.message;
        }
        // The ballast row always follows the case's row.
        EXPECT_EQ(rows(), (std::vector<Row>{expected, kBallastRow}));
    }
}

// The loan date at positions 46 to 51 is read as YYMMDD and stored as MM/DD/YY ("040315" gives
// "03/15/04"); a zero, blank or missing date is stored as "0". A blank remark is stored as " " and
// a missing one as "".
INSTANTIATE_TEST_SUITE_P(
    Lines, LoanLinesBothModes,
    ::testing::Values(
        ReadCase{
            "every field",
            "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H",
            {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", "5000", "123.45", "0", "H", "<null>"}},
        ReadCase{
            "minus at 72",
            "100102030405DELA CRUZ      JUAN           A S04031500500000000000015025-T",
            {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", "5000", "0", "150.25", "T", "<null>"},
            "-150.25"},
        ReadCase{
            "any other character at 72",
            "100102030405DELA CRUZ      JUAN           A S04031500500000000000015025+T",
            {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", "5000", "0", "150.25", "T", "<null>"}},
        ReadCase{"no loan date",
                 "100203040506SANTOS         MARIA            C00000001200000000000050000  ",
                 {"0203040506", "SANTOS", "MARIA", "", "C", "0", "12000", "0", "500", " ", "<null>"}},
        ReadCase{"blank loan date",
                 "100203040506SANTOS         MARIA            C      01200000000000050000  ",
                 {"0203040506", "SANTOS", "MARIA", "", "C", "0", "12000", "0", "500", " ", "<null>"}},
        ReadCase{"line ending before the remark",
                 "100304050607REYES          JOSE           R S99123100075000000500001000",
                 {"0304050607", "REYES", "JOSE", "R", "S", "12/31/99", "750", "0.5", "10", "", "<null>"}},
        ReadCase{"line ending before the loan type",
                 "100405060708ONG            LI             ",
                 {"0405060708", "ONG", "LI", "", "", "0", "0", "0", "0", "", "<null>"}},
        ReadCase{"largest amounts",
                 "100506070809TAN            AMY            Z H29022899999999999999999999 H",
                 {"0506070809", "TAN", "AMY", "Z", "H", "02/28/29", "999999", "99999.99", "99999.99", "H",
                  "<null>"}}));

// A line that cannot be read exactly is refused in either mode, with the same message and line.
struct RefusedCase {
    const char* what;
    std::string line;
    const char* message;
};

// Each case changes one spot of a good line: index 53 is position 54 in the loan amount, index 57
// is position 58 in the penalty, a cut at 60 characters ends inside the amounts, and "040230" is
// February 30th of 2004.
TEST_F(BillingFixture, ALineThatCannotBeReadIsRefusedInBothModes) {
    const std::string good = "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H";
    const RefusedCase cases[] = {
        {"letter in the loan amount", good.substr(0, 53) + "X" + good.substr(54),
         "There is an invalid character (not numeric)."},
        {"minus in the penalty", good.substr(0, 57) + "-" + good.substr(58),
         "There is an invalid character (not numeric)."},
        {"cut inside the amounts", good.substr(0, 60),
         "The line ends inside the amounts (positions 52 to 71)."},
        {"thirtieth of February", good.substr(0, 45) + "040230" + good.substr(51),
         "The loan date (positions 46 to 51) is not a date."},
        {"record type not two digits", "1X" + good.substr(2),
         "The record type (positions 1 to 2) is not two digits."},
        {"tab in the surname", good.substr(0, 15) + "\t" + good.substr(16),
         "There is a tab or another control character in the surname (positions 13 to 27)."},
    };
    for (const RefusedCase& c : cases) {
        for (ChooserMode mode : {ChooserMode::CopyBilling, ChooserMode::RestoreBackup}) {
            SCOPED_TRACE(std::string(c.what) + " / " + chooserTitle(mode));
            writeFile(disketteDir() / "LOANS.TXT", fileOf(mode, c.line, 0, 0));
            store::Database db = store::openLoanDatabase(programDir());
            const ImportResult result = importLoanFile(db, disketteDir() / "LOANS.TXT", mode, kRegistered);
            EXPECT_NE(result.kind, ImportResult::Kind::Done);
            // Only the text before the first '\r' is compared, so anything the message adds after
            // it does not count.
            EXPECT_EQ(result.message.substr(0, result.message.find('\r')), c.message);
            EXPECT_EQ(result.line, 2);
        }
    }
}

}  // namespace
}  // namespace tav::billing
