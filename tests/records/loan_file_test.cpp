/*
 * Checks how loan files are read, compared and written. Each LoanFileTest case writes its bytes to
 * LOANS.TXT in a fresh temporary folder and reads them back. It reads either through
 * readLoanFileAsTheProgramDoes, which decides from the trailer whether the sign at position 72
 * counts, or through a LoanFileReader under given ReadRules. compareLoans is fed records built by
 * loan(). DisketteFileWriter is given a sink that appends to a string, so what it writes, or
 * declines to write, can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "records/diskette_file_writer.h"
#include "records/loan_comparison.h"
#include "records/loan_file_reader.h"
#include "support/temp_folder.h"

namespace tav::records {
namespace {

namespace fs = std::filesystem;

// Record type 00, employer number 1234567897, the name filled to 30 places, then year before month
// as HeaderRecord::format writes it: 46 bytes before the CRLF.
const std::string kHeader = "001234567897ACME TRADING                  0406\r\n";
// Pays 100.00 with a penalty of 1.50.
const std::string kPays = "100102030405DELA CRUZ      JUAN           A S04031500500000001500010000  \r\n";
// 30.00 with "-" at 72: a refund the writer signs, or whatever an agency left there.
const std::string kMinus = "100203040506SANTOS         MARIA            C00000001200000000000003000- \r\n";

// Each test gets its own temporary folder, made in the constructor and removed in the destructor,
// so a file left by one test never feeds the next.
class LoanFileTest : public ::testing::Test {
  protected:
    LoanFileTest() : root_(testing::makeTempFolder()) {}
    ~LoanFileTest() override { testing::removeTempFolder(root_); }
    // Binary mode lets the CRLF line ends reach the reader as they stand; every call overwrites
    // the same LOANS.TXT.
    fs::path write(const std::string& bytes) const {
        const fs::path file = root_ / "LOANS.TXT";
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    fs::path root_;
};

// Who wrote the file decides whether the sign at 72 is read: a file ending in a trailer that
// agrees with its signed rows is the writer's; any other is the agency's, read unsigned.
TEST_F(LoanFileTest, TheTrailerTellsAFileTheProgramWroteFromABillingFile) {
    struct Case {
        const char* what;
        std::string bytes;
        FileKind kind;
        std::int64_t paidCents;  // over the rows
        std::int64_t secondRowCents;
        bool agrees;
    };
    // A trailer is 99, a four-digit count, nine digits of penalty total and eight of amount paid
    // total, in cents: 0002 rows, 000000150 is 1.50, 00007000 is 70.00 = 100.00 - 30.00 with the
    // minus read, 00013000 is 130.00 = 100.00 + 30.00 with it ignored.
    const std::vector<Case> cases = {
        {"the writer's trailer, signed total", kHeader + kPays + kMinus + "99000200000015000007000\r\n",
         FileKind::Written, 7000, -3000, true},
        {"an agency's trailer, unsigned total", kHeader + kPays + kMinus + "99000200000015000013000\r\n",
         FileKind::Billing, 13000, 3000, true},
        {"no trailer", kHeader + kPays + kMinus, FileKind::Billing, 13000, 3000, false},
        {"a trailer that agrees with neither", kHeader + kPays + kMinus + "99000200000015000009999\r\n",
         FileKind::Billing, 13000, 3000, false},
        {"the empty table's trailer under rows",
         kHeader + kPays + kMinus + "99" + std::string(22, '0') + "\r\n", FileKind::Billing, 13000, 3000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanFile file = readLoanFileAsTheProgramDoes(write(c.bytes));
        EXPECT_EQ(file.kind, c.kind);
        ASSERT_EQ(file.rows.size(), 2u);
        EXPECT_EQ(file.amountPaid.cents(), c.paidCents);
        EXPECT_EQ(file.rows[1].record.amountpaid.cents(), c.secondRowCents);
        // The penalty carries no sign, so its total is 1.50 whichever kind the file is.
        EXPECT_EQ(file.penalty.cents(), 150);
        EXPECT_EQ(file.trailerAgrees(), c.agrees);
        ASSERT_TRUE(file.header);
        EXPECT_EQ(file.header->erNum, "1234567897");
    }
}

TEST_F(LoanFileTest, RowsCarryTheirLinesAndOtherRecordTypesArePassedOver) {
    const fs::path file =
        write(kHeader + kPays + "42 something of the agency's\r\n" + kMinus + "99000200000015000013000\r\n");
    LoanFileReader reader(file, ReadRules::copyBilling(std::string("1234567897")));
    LoanRow row;
    std::vector<long> lines;
    while (reader.next(row)) lines.push_back(row.line);
    EXPECT_EQ(lines, (std::vector<long>{2, 4}));
    EXPECT_EQ(reader.count(), 2);
    // Copy Billing does not read the agency's trailer.
    EXPECT_FALSE(reader.trailer());

    LoanFileReader restore(file, ReadRules::restoreBackup());
    try {
        while (restore.next(row)) {
        }
        FAIL() << "a trailer of unsigned totals under a signed row is refused by Restore Backup";
    } catch (const LoanFileRefused& e) {
        EXPECT_EQ(e.reason, LoanFileRefused::Reason::Unreadable);
        EXPECT_EQ(e.line, 5);
        EXPECT_EQ(
            std::string(e.what()),
            "The trailer (record 99) does not agree with the detail lines.\rThe file may be cut short or "
            "pieced together.\rLine 5.");
    }
}

// Builds a record in mixed case with a blank remark by default; korno, given name and loan amount
// are fixed so only the arguments vary between cases.
DetailRecord loan(std::string surname, std::string type, std::string date, std::int64_t paidCents,
                  std::string remark = " ") {
    DetailRecord r;
    r.korno = "0102030405";
    r.surname = std::move(surname);
    r.givenname = "juan";
    r.loantype = std::move(type);
    r.dategranted = std::move(date);
    r.loanamount = 5000;
    r.amountpaid = text::Money::fromCents(paidCents);
    r.remarks = std::move(remark);
    return r;
}

std::vector<std::string> names(const std::vector<const Field*>& fields) {
    std::vector<std::string> out;
    for (const Field* f : fields) out.emplace_back(f->name);
    return out;
}

// Loans of another type or date are never paired, alike ones pair in file order, and a field
// counts as changed only if the file would carry another value: case and a remark cut off at the
// line's end do not.
TEST(CompareLoans, PairsLoansAsTheDisketteFileCarriesThem) {
    struct Case {
        const char* what;
        std::vector<DetailRecord> before, after;
        std::size_t added, gone;
        std::vector<std::vector<std::string>> changed;  // the fields named, per changed loan
    };
    // In the last case 100 pairs with 100 unchanged, 200 with 250 as a changed amount paid, and
    // 300 is left over as added.
    const std::vector<Case> cases = {
        {"case the file does not carry",
         {loan("dela cruz", "s", "03/15/04", 100)},
         {loan("DELA CRUZ", "S", "03/15/04", 100)},
         0,
         0,
         {}},
        {"a remark cut off by the line's end is a blank one",
         {loan("DELA CRUZ", "S", "0", 100, "")},
         {loan("DELA CRUZ", "S", "0", 100, " ")},
         0,
         0,
         {}},
        {"a payment and a remark changed",
         {loan("DELA CRUZ", "S", "0", 100)},
         {loan("DELA CRUZ", "S", "0", 150, "T")},
         0,
         0,
         {{"amount paid", "remark"}}},
        {"the sign of a payment",
         {loan("X", "S", "0", 100)},
         {loan("X", "S", "0", -100)},
         0,
         0,
         {{"amount paid"}}},
        {"another loan date is another loan",
         {loan("X", "S", "03/15/04", 100)},
         {loan("X", "S", "03/16/04", 100)},
         1,
         1,
         {}},
        {"another loan type is another loan",
         {loan("X", "S", "0", 100)},
         {loan("X", "C", "0", 100)},
         1,
         1,
         {}},
        {"two loans of one type and date pair in their order",
         {loan("X", "S", "0", 100), loan("X", "s", "0", 200)},
         {loan("X", "S", "0", 100), loan("X", "S", "0", 250), loan("X", "S", "0", 300)},
         1,
         0,
         {{"amount paid"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanComparison diff = compareLoans(c.before, c.after);
        EXPECT_EQ(diff.added.size(), c.added);
        EXPECT_EQ(diff.gone.size(), c.gone);
        ASSERT_EQ(diff.changed.size(), c.changed.size());
        for (std::size_t i = 0; i < c.changed.size(); ++i)
            EXPECT_EQ(names(diff.changed[i].fields), c.changed[i]);
        EXPECT_EQ(diff.same(), c.added + c.gone + c.changed.size() == 0);
    }
    // What it hands back is what the file carries.
    const LoanComparison gone = compareLoans({loan("dela cruz", "s", "0", 1)}, {});
    ASSERT_EQ(gone.gone.size(), 1u);
    EXPECT_EQ(gone.gone[0].surname, "DELA CRUZ");
    EXPECT_EQ(gone.gone[0].givenname, "JUAN");
    EXPECT_EQ(gone.gone[0].loantype, "S");
}

// Nothing that does not fit is written: the file stops before it, and says which value of which loan.
TEST(DisketteFileWriter, AValueThatDoesNotFitIsRefusedBeforeItIsWritten) {
    const HeaderRecord header = HeaderRecord::forMonth("1234567897", "ACME TRADING", "062004");
    std::string out;
    DisketteFileWriter writer([&out](std::string_view bytes) { out += bytes; }, header);
    writer.add(loan("dela cruz", "s", "03/15/04", 100));
    // After the first add the sink holds the header and the detail line, each ended by CRLF: names
    // and type in capitals, the date as 040315, 100 cents as 0000100.
    EXPECT_EQ(out, header.format() + "\r\n" +
                       "100102030405DELA CRUZ      JUAN             S04031500500000000000000100  \r\n");
    const std::string written = out;
    DetailRecord tooLarge = loan("santos", "c", "0", 100);
    // Seven digits cannot stand in the six places of the loan amount.
    tooLarge.loanamount = 1000000;
    try {
        writer.add(tooLarge);
        FAIL() << "a loan amount of seven digits was written";
    } catch (const UnfitValue& e) {
        EXPECT_EQ(e.field, "loan amount");
        ASSERT_TRUE(e.record);
        EXPECT_EQ(e.record->surname, "SANTOS");
    }
    // No part of the refused loan reached the sink.
    EXPECT_EQ(out, written);

    std::string none;
    // Month 13 is refused while the writer is built, before any byte, header included, is passed
    // on.
    EXPECT_THROW(DisketteFileWriter([&none](std::string_view bytes) { none += bytes; },
                                    HeaderRecord::forMonth("1234567897", "ACME TRADING", "132004")),
                 UnfitValue);
    EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace tav::records
