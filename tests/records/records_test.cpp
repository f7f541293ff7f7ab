/*
 * Pins the fixed-width record formats. It covers how DetailRecord::parse turns a 73-byte detail
 * line into stored values and which lines it refuses with which exception. It also covers how
 * DetailRecord::format, HeaderRecord and TrailerRecord lay values out and read them back, and what
 * the validate methods name before a value would not fit. detailLine builds lines from raw field
 * bytes so a case can alter one field, and the helpers recordType, digits, zeroFilled and fill are
 * checked at their edges.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/trailer_record.h"
#include "text/mask.h"

namespace tav::records {
namespace {

// Cases write amounts as doubles for reading; M turns them into Money.
text::Money M(double amount) { return text::Money::fromDouble(amount); }

// A detail line from its fields as bytes, padded as the layout places them.
std::string detailLine(const std::string& korno, const std::string& surname, const std::string& given,
                       const std::string& mi, const std::string& type, const std::string& date,
                       const std::string& loan, const std::string& penalty, const std::string& paid,
                       const std::string& sign = " ", const std::string& remark = " ") {
    // resize both cuts a longer value and fills a shorter one with blanks. Only the first four
    // text fields are padded, so type, date, amounts, sign and remark must come at full width:
    // 2+10+15+15+2+1+6+6+7+7+1+1 = 73 bytes.
    auto pad = [](std::string s, std::size_t w) {
        s.resize(w, ' ');
        return s;
    };
    return "10" + pad(korno, 10) + pad(surname, 15) + pad(given, 15) + pad(mi, 2) + type + date + loan +
           penalty + paid + sign + remark;
}

// The date 040315 is year, month, day; the amounts read as 5000, 123.45 and 0.00, and the remark H
// stands at position 73.
const std::string kFull = detailLine("0102030405", "DELA CRUZ", "JUAN", "A", "S", "040315", "005000",
                                     "0012345", "0000000", " ", "H");

TEST(DetailRecordParse, ConvertsEachFieldToItsStoredValue) {
    DetailRecord r = DetailRecord::parse(kFull);
    EXPECT_EQ(r.korno, "0102030405");
    EXPECT_EQ(r.surname, "DELA CRUZ");
    EXPECT_EQ(r.givenname, "JUAN");
    EXPECT_EQ(r.midinit, "A");
    EXPECT_EQ(r.loantype, "S");
    EXPECT_EQ(r.dategranted, "03/15/04");
    EXPECT_DOUBLE_EQ(r.loanamount, 5000);
    EXPECT_EQ(r.penaltyamount, text::Money::fromCents(12345));
    EXPECT_EQ(r.amountpaid, text::Money());
    EXPECT_EQ(r.remarks, "H");
}

// Amounts are compared through Money::fromDouble, so 0.99 stands for 99 cents.
struct ParseCase {
    const char* what;
    std::string line;
    std::string dategranted;
    double loanamount;
    double penaltyamount;
    double amountpaid;
    std::string remarks;
};

// Lets gtest name a failing case by its description instead of printing its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class DetailRecordParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DetailRecordParseCases, ReadsDatesAmountsAndRemark) {
    const ParseCase& c = GetParam();
    DetailRecord r = DetailRecord::parse(c.line);
    EXPECT_EQ(r.dategranted, c.dategranted);
    EXPECT_DOUBLE_EQ(r.loanamount, c.loanamount);
    EXPECT_EQ(r.penaltyamount, text::Money::fromDouble(c.penaltyamount));
    EXPECT_EQ(r.amountpaid, text::Money::fromDouble(c.amountpaid));
    EXPECT_EQ(r.remarks, c.remarks);
}

// A date of zeros or blanks is stored as 0. A line cut at a field boundary reads what is missing
// as zero or empty: at 71 bytes the sign and remark are gone, leaving an empty remark rather than
// a blank; at 51 the amounts; at 44 the date too. Parsing the line alone does not apply the minus
// at 72, and 000229 is taken as a leap day.
INSTANTIATE_TEST_SUITE_P(
    Lines, DetailRecordParseCases,
    ::testing::Values(
        ParseCase{"no date", detailLine("1", "A", "B", "", "S", "000000", "012000", "0000000", "0050000"),
                  "0", 12000, 0, 500, " "},
        ParseCase{"blank date", detailLine("1", "A", "B", "", "S", "      ", "000001", "0000001", "0000099"),
                  "0", 1, 0.01, 0.99, " "},
        ParseCase{"line ends after the amount paid", kFull.substr(0, 71), "03/15/04", 5000, 123.45, 0, ""},
        ParseCase{"sign of the amount paid is not read",
                  detailLine("1", "A", "B", "", "S", "991231", "000750", "0000050", "0250075", "-", "T"),
                  "12/31/99", 750, 0.5, 2500.75, "T"},
        ParseCase{"line ends before the amounts", kFull.substr(0, 51), "03/15/04", 0, 0, 0, ""},
        ParseCase{"line ends before the loan type", kFull.substr(0, 44), "0", 0, 0, 0, ""},
        ParseCase{"29 February of a leap year",
                  detailLine("1", "A", "B", "", "S", "000229", "000001", "0000000", "0000000"), "02/29/00", 1,
                  0, 0, " "}));

// Each line here was once read as some other value than it holds; now each is refused, and
// the exception says which rule it broke.
TEST(DetailRecordParse, RefusesWhatItCannotReadExactly) {
    // Each case is caught by the first matching clause; FieldError comes last, so it receives only
    // what the three before it do not.
    enum class Error { Amounts, Cut, Date, Other };
    auto amounts = [](const std::string& loan, const std::string& penalty, const std::string& paid) {
        return detailLine("0102030405", "DELA CRUZ", "JUAN", "A", "S", "040315", loan, penalty, paid);
    };
    auto dated = [](const std::string& date) {
        return detailLine("0102030405", "DELA CRUZ", "JUAN", "A", "S", date, "005000", "0012345", "0000000");
    };
    // The cut cases rest on positions: the penalty is bytes 58 to 64, so 60 bytes leave 001 of it.
    // 52 bytes leave one loan amount digit, 70 leave six of the amount paid's seven, and 48 leave
    // three of the date's six.
    const struct {
        const char* what;
        std::string line;
        Error error;
    } cases[] = {
        {"exponent in the penalty (read as 100,000.00)", amounts("005000", "00100E3", "0000000"),
         Error::Amounts},
        {"exponent in the amount paid", amounts("005000", "0000000", "03405E5"), Error::Amounts},
        {"thousands separator", amounts("5,0000", "0000000", "0000000"), Error::Amounts},
        {"minus sign", amounts("005000", "0000000", "-000100"), Error::Amounts},
        {"plus sign", amounts("+05000", "0000000", "0000000"), Error::Amounts},
        {"blank amount paid", amounts("005000", "0012345", "       "), Error::Amounts},
        {"blanks inside the loan amount", amounts("  5000", "0000000", "0000000"), Error::Amounts},
        {"letter O for a zero", amounts("005000", "0012345", "000000O"), Error::Amounts},
        {"line cut inside the penalty (read as 1.00)", kFull.substr(0, 60), Error::Cut},
        {"line cut after the first amount digit", kFull.substr(0, 52), Error::Cut},
        {"line cut one short of the amount paid", kFull.substr(0, 70), Error::Cut},
        {"letters for a date", dated("ABCDEF"), Error::Date},
        {"month 13, day 99", dated("991399"), Error::Date},
        {"30 February", dated("040230"), Error::Date},
        {"29 February of a common year", dated("010229"), Error::Date},
        {"day 0", dated("040300"), Error::Date},
        {"blanks inside the date", dated("04 315"), Error::Date},
        {"date cut by the end of the line", kFull.substr(0, 48), Error::Date},
        {"not a detail line", "99" + kFull.substr(2), Error::Other},
    };
    // A case that throws none of these is reported by gtest as an uncaught exception.
    for (const auto& c : cases) {
        try {
            DetailRecord::parse(c.line);
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const AmountsNotNumeric&) {
            EXPECT_EQ(c.error, Error::Amounts) << c.what;
        } catch (const AmountsCut&) {
            EXPECT_EQ(c.error, Error::Cut) << c.what;
        } catch (const LoanDateError&) {
            EXPECT_EQ(c.error, Error::Date) << c.what;
        } catch (const FieldError&) {
            EXPECT_EQ(c.error, Error::Other) << c.what;
        }
    }
}

// Parsing into an existing record replaces every field: the blank loan type and middle initial are
// stored empty, while a blank remark stays one blank.
TEST(DetailRecordParse, ReusesTheRecordItIsGiven) {
    DetailRecord r = DetailRecord::parse(kFull);
    DetailRecord::parse(detailLine("9", "B", "C", "", " ", "000000", "000001", "0000002", "0000003"), r);
    EXPECT_EQ(r, (DetailRecord{"9", "B", "C", "", "", "0", 1, M(0.02), M(0.03), " "}));
}

// Bytes D1 and C9 are Ñ and É in Windows-1252; the literal is split after \xD1 because a hex
// escape would otherwise swallow the following A.
TEST(DetailRecordParse, TurnsWindows1252TextIntoUtf8) {
    DetailRecord r =
        DetailRecord::parse(detailLine("1",
                                       "PE\xD1"
                                       "A",
                                       "JOS\xC9", "", "S", "000000", "000001", "0000000", "0000000"));
    EXPECT_EQ(r.surname, "PEÑA");
    EXPECT_EQ(r.givenname, "JOSÉ");
}

// Only the first two bytes are read, so a header or trailer line gives its type; both must be
// ASCII digits, with no blank, sign or NUL.
TEST(RecordType, IsTwoDigitsAndNothingElse) {
    EXPECT_EQ(recordType(kFull), 10);
    EXPECT_EQ(recordType("001234567897"), 0);
    EXPECT_EQ(recordType("99000400"), 99);
    EXPECT_EQ(recordType("42"), 42);
    // The NUL case is built with an explicit length of 2, since the literal alone would stop at
    // the NUL; printable shows its bytes in the message.
    for (const std::string& bad :
         {std::string(), std::string("1"), std::string(" 1"), std::string("1 "), std::string(" 10"),
          std::string("XX10"), std::string("+1"), std::string("-1"), std::string("1E"),
          std::string("\0"
                      "0",
                      2)})
        EXPECT_THROW(recordType(bad), RecordTypeError) << printable(bad);
}

// Eighteen nines fit an int64_t; nineteen exceed its largest value, 9223372036854775807, and give
// nullopt, as do an empty string and any byte that is not a digit.
TEST(Digits, ReadsAsciiDigitsOnly) {
    EXPECT_EQ(digits("0012345"), 12345);
    EXPECT_EQ(digits("999999999999999999"), 999999999999999999);
    for (const char* bad : {"", " 1", "1 ", "1E3", "-1", "+1", "1,0", "1.0", "0x1", "9999999999999999999"})
        EXPECT_EQ(digits(bad), std::nullopt) << bad;
}

TEST(DetailRecordFormat, PlacesEveryFieldAtItsPosition) {
    DetailRecord r{"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 5000, M(123.45), M(0), "H"};
    EXPECT_EQ(r.format(), kFull);
}

// Traced: korno is filled to 10, the surname cut to 15, the initial filled to 2. An empty type is
// a blank and date 0 is zeros, and 25000.60 rounds to 025001. The penalty -12.00 becomes 0001200
// with no sign, while -150.25 gives 0015025 and a minus at 72, and the empty remark is a blank at
// 73.
TEST(DetailRecordFormat, CutsFillsRoundsAndSigns) {
    DetailRecord r{"12345", "ABCDEFGHIJKLMNOPQRST", "X", "Q", "", "0", 25000.60, M(-12.0), M(-150.25), ""};
    std::string line = r.format();
    ASSERT_EQ(line.size(), 73u);
    EXPECT_EQ(line.substr(2, 10), "12345     ");
    EXPECT_EQ(line.substr(12, 15), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(line.substr(42, 2), "Q ");
    EXPECT_EQ(line.substr(44, 1), " ") << "an empty loan type is written as a blank";
    EXPECT_EQ(line.substr(45, 6), "000000") << "no date";
    EXPECT_EQ(line.substr(51, 6), "025001");
    EXPECT_EQ(line.substr(57, 7), "0001200") << "the penalty carries no sign";
    EXPECT_EQ(line.substr(64, 7), "0015025");
    EXPECT_EQ(line.substr(71, 1), "-");
    EXPECT_EQ(line.substr(72, 1), " ");

    // format does not refuse a seven-digit loan amount but keeps its leading six; a zero amount
    // paid leaves position 72 blank.
    r.loanamount = 1234567;
    r.amountpaid = {};
    line = r.format();
    EXPECT_EQ(line.substr(51, 6), "123456") << "a loan amount keeps its first six digits";
    EXPECT_EQ(line.substr(64, 8), "0000000 ");
}

// Covers a non-ASCII name, the empty date 0, the largest penalty and the smallest payment.
TEST(DetailRecordFormat, RoundTripsThroughParse) {
    for (const DetailRecord& r : {
             DetailRecord{"0405060708", "O'NEIL", "PATRICK", "", "S", "0", 100000, M(0), M(2500.75), " "},
             DetailRecord{"0304050607", "PEÑA", "JOSÉ", "R", "C", "12/31/99", 750, M(0.5), M(10), "T"},
             DetailRecord{"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 5000, M(99999.99), M(0.01),
                          "H"},
         }) {
        std::string line = r.format();
        EXPECT_EQ(line.size(), 73u) << r.surname;
        EXPECT_EQ(DetailRecord::parse(line), r) << r.surname;
    }
    // Ñ is two bytes in UTF-8 but one in the line, so PEÑA takes four bytes from index 12.
    DetailRecord pena;
    pena.surname = "PEÑA";
    EXPECT_EQ(pena.format().substr(12, 4),
              "PE\xD1"
              "A")
        << "one byte per letter";
}

TEST(HeaderRecord, FormatsAndParsesTheFirstLine) {
    // The eight-digit number is filled to ten with blanks, the name cut to 30 characters, and
    // 062005 written year first as 0506: 46 bytes.
    HeaderRecord h = HeaderRecord::forMonth("12345678", "ACME TRADING AND MANUFACTURING CORP.", "062005");
    std::string line = h.format();
    EXPECT_EQ(line, "0012345678  ACME TRADING AND MANUFACTURING0506");
    HeaderRecord back = HeaderRecord::parse(line);
    EXPECT_EQ(back.erNum, "12345678  ") << "the number keeps its blanks for the employer check";
    EXPECT_EQ(back.erName, "ACME TRADING AND MANUFACTURING");
    EXPECT_EQ(back.year, "05");
    EXPECT_EQ(back.month, "06");
    // A line shorter than the header reads the employer number from what is there.
    EXPECT_EQ(HeaderRecord::parse("00123").erNum, "123");
}

// A number over ten characters or holding a non-digit is named, as is a month outside 01 to 12,
// shorter than six characters or holding a letter; a 40-character name is not, since format cuts
// it.
TEST(HeaderRecord, ValidateNamesTheValueFormatCannotWrite) {
    const struct {
        HeaderRecord header;
        std::optional<std::string> problem;
    } cases[] = {
        {HeaderRecord::forMonth("1234567897", "ACME", "062005"), std::nullopt},
        {HeaderRecord::forMonth("12345678", std::string(40, 'N'), "122005"), std::nullopt},
        {HeaderRecord::forMonth("12345678901", "ACME", "062005"), "employer number"},
        {HeaderRecord::forMonth("12-3456789", "ACME", "062005"), "employer number"},
        {HeaderRecord::forMonth("1234567897", "ACME", "132005"), "applicable month"},
        {HeaderRecord::forMonth("1234567897", "ACME", "002005"), "applicable month"},
        {HeaderRecord::forMonth("1234567897", "ACME", "6"), "applicable month"},
        {HeaderRecord::forMonth("1234567897", "ACME", "0620X5"), "applicable month"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.header.validate(), c.problem) << c.header.erNum << " " << c.header.month << c.header.year;
        if (!c.problem) {
            EXPECT_EQ(c.header.format().size(), 46u);
        }
    }
}

// Layout: 99, count 0003, the penalty total in nine digits of cents (000000330 is 3.30), the
// amount paid total in eight (00035000 is 350.00). The empty trailer, 99 and 22 zeros, reads back
// as a default trailer.
TEST(TrailerRecord, CarriesTheCountAndTheTotals) {
    TrailerRecord t{3, M(1.10) + M(2.20), M(100.00) + M(200.00) + M(50.00)};
    EXPECT_EQ(t.format(), "99000300000033000035000");
    EXPECT_EQ(TrailerRecord::parse(t.format()), (TrailerRecord{3, M(3.30), M(350.00)}));
    EXPECT_EQ(TrailerRecord::formatEmpty(), "99" + std::string(22, '0'));
    EXPECT_EQ(TrailerRecord::parse(TrailerRecord::formatEmpty()), TrailerRecord{});
}

// parse reads what a writer that checks validate() first can write, and nothing else; the
// trailers format() writes for values validate() refuses do not come back as other numbers.
TEST(TrailerRecord, ParseRefusesAllButDigitsInTheirPositions) {
    // Only exactly 23 bytes of digits beginning 99 are read; the trailers format writes for a
    // negative total or a count of 10000 are refused as well.
    const std::string good = TrailerRecord{3, M(3.30), M(350.00)}.format();
    for (const std::string& bad : {
             std::string("001E39"),  // once cast a count of 1e39 to an integer
             std::string("991E39000000000000000000").substr(0, 23),
             std::string("99ABCD"),
             std::string("99 003000000330000350 0"),
             good.substr(0, 22),
             good + " ",
             good + "0",
             "10" + good.substr(2),
             TrailerRecord{3, M(-1.10), M(350.00)}.format(),
             TrailerRecord{3, M(0), M(-0.01)}.format(),
             TrailerRecord{10000, M(0), M(0)}.format(),
         })
        EXPECT_THROW(TrailerRecord::parse(bad), FieldError) << bad;
}

// Every value the writer could be handed that its positions cannot hold is named, so no file
// with a shifted or unsigned field is ever written.
TEST(RecordValidate, NamesTheFirstValueThatDoesNotFit) {
    // Limits by width: the loan amount has six digits, 0 to 999999; the penalty seven digits of
    // cents and no sign, 0 to 99999.99; the amount paid the same digits plus the sign at 72,
    // -99999.99 to 99999.99.
    const struct {
        const char* what;
        double loan;
        double penalty;
        double paid;
        std::optional<std::string> problem;
    } details[] = {
        {"largest values", 999999, 99999.99, -99999.99, std::nullopt},
        {"loan amount of seven digits", 1000000, 0, 0, "loan amount"},
        {"negative loan amount", -1, 0, 0, "loan amount"},
        {"penalty of 100,000.00", 0, 100000, 0, "penalty"},
        {"negative penalty: no sign position", 0, -0.01, 0, "penalty"},
        {"amount paid of 100,000.00", 0, 0, 100000, "amount paid"},
        {"amount paid of -100,000.00", 0, 0, -100000, "amount paid"},
    };
    for (const auto& c : details) {
        DetailRecord r{"0102030405", "A", "B", "", "S", "0", c.loan, M(c.penalty), M(c.paid), " "};
        EXPECT_EQ(r.validate(), c.problem) << c.what;
        if (!c.problem) {
            EXPECT_EQ(r.format().size(), 73u) << c.what;
        }
    }

    // Trailer limits: a count up to 9999, a penalty total up to 9999999.99, an amount paid total
    // up to 999999.99, none negative.
    const struct {
        const char* what;
        TrailerRecord trailer;
        std::optional<std::string> problem;
    } trailers[] = {
        {"largest values", {9999, M(9999999.99), M(999999.99)}, std::nullopt},
        {"10,000 records", {10000, M(0), M(0)}, "record count"},
        {"penalty total of 10,000,000.00", {1, M(10000000), M(0)}, "penalty total"},
        {"amount paid total of 1,000,000.00", {1, M(0), M(1000000)}, "amount paid total"},
        {"negative penalty total", {1, M(-1), M(0)}, "penalty total"},
        {"negative amount paid total", {1, M(0), M(-0.01)}, "amount paid total"},
    };
    for (const auto& c : trailers) {
        EXPECT_EQ(c.trailer.validate(), c.problem) << c.what;
        if (!c.problem) {
            EXPECT_EQ(c.trailer.format().size(), 23u) << c.what;
        }
    }
}

// The writer's number fields come out as the masks of zeros give them, and a text field is its
// Windows-1252 bytes cut or filled to the width, whether or not it is plain ASCII.
TEST(FixedWidth, ZeroFillingAndFillingMatchTheMasks) {
    // zeroFilled must agree with formatNumber under a mask of as many zeros as the width, for
    // negatives and for values wider than the width alike.
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-500}, std::int64_t{9999},
                               std::int64_t{10000}, std::int64_t{123456789}, std::int64_t{-1234567}})
        for (std::size_t width : {4u, 7u, 9u})
            EXPECT_EQ(zeroFilled(value, width), text::formatNumber(static_cast<double>(value), std::string(width, '0')))
                << value << " in " << width;
    // The most negative int64 is written whole with its minus, though far wider than 4.
    EXPECT_EQ(zeroFilled(INT64_MIN, 4), "-9223372036854775808");
    // fill cuts or fills by Windows-1252 bytes: the hyphenated surname keeps its first 15, and an
    // empty value becomes blanks.
    EXPECT_EQ(fill("DELA CRUZ-VILLANUEVA", 15), "DELA CRUZ-VILLA");
    EXPECT_EQ(fill("AB", 4), "AB  ");
    EXPECT_EQ(fill("", 1), " ");
    // The UTF-8 Ñ becomes the single byte D1, so 16 letters are cut to 15 bytes, and ÑA fills to 4
    // with two blanks.
    EXPECT_EQ(fill("PEÑA-VILLANUEVAS", 15), "PE\xD1" "A-VILLANUEVA");
    EXPECT_EQ(fill("ÑA", 4), "\xD1" "A  ");
}

}  // namespace
}  // namespace tav::records
