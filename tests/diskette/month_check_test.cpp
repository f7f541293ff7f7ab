#include "diskette/month_check.h"

#include <gtest/gtest.h>

#include "diskette/disk_writer.h"
#include "diskette/diskette_fixture.h"

namespace tav::diskette {
namespace {

// A registered KOR number (its check digit is 7) and one whose check digit should be 2, not 5.
constexpr const char* kSound = "1234567897";
constexpr const char* kBadDigit = "0102030405";

// The month the clerk must not send: twenty payments of 99,999.99 to one member (each fits its
// field, their sum does not fit the trailer), a penalty of 100,000.00 written straight into the
// table as an older version let through, and a member whose KOR number has a wrong check digit.
std::vector<Row> unsendableMonth() {
    std::vector<Row> rows;
    for (char type = 'A'; type < 'A' + 20; ++type)
        rows.push_back({kSound, "REYES", "ANA", "", std::string(1, type), "0", 1000, 0.0, 99999.99, " "});
    rows.push_back({kSound, "REYES", "ANA", "", "Z", "03/15/04", 5000, 100000.00, 0.0, " "});
    rows.push_back({kBadDigit, "dela cruz", "juan", "a", "S", "03/15/04", 5000, 1.00, 2.00, "H"});
    return rows;
}

}  // namespace

void PrintTo(const CheckLine& l, std::ostream* os) {
    *os << "{" << l.korno << " | " << l.name << " | " << l.loan << " | " << l.field << " | " << l.value
        << " | " << l.why << "}";
}

namespace {

class MonthChecks : public DisketteFixture {
  protected:
    MonthCheck check(const std::string& month = "062005") {
        return checkMonth(db, {"1234567897", "ACME TRADING", month, {2026, 12, 7}});
    }
};

TEST_F(MonthChecks, ListsBothRefusalsAndTheWarningWhereTheWriterStopsAtOne) {
    insert(unsendableMonth());
    const MonthCheck found = check();

    EXPECT_EQ(found.refusals, (std::vector<CheckLine>{
                                  {kSound, "REYES, ANA", "Z 03/15/04", "penalty", "100,000.00",
                                   "too large for its positions in the file"},
                                  {"", "(the totals)", "", "amount paid total", "2,000,001.80",
                                   "too large for its positions in the file"},
                              }));
    EXPECT_EQ(found.warnings,
              (std::vector<CheckLine>{{kBadDigit, "DELA CRUZ, JUAN A", "S 03/15/04", "KOR number",
                                       "01-0203040-5", "wrong check digit: it should be 2"}}));
    EXPECT_FALSE(found.writable());

    // The writer itself refuses the month, and writes nothing: the check spoke for it.
    const DisketteResult written = writeDisketteFile(
        db, {"1234567897", "ACME TRADING", "062005", "ABCD0506.txt", programDir(), {}, true});
    EXPECT_EQ(written.kind, DisketteResult::Kind::Refused);
    EXPECT_FALSE(std::filesystem::exists(programFile()));
}

// Each value the writer refuses, as the check names it: too large, or below zero where the file
// has no sign; every unfit value of a row, where the writer names the first.
struct RefusalCase {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::vector<std::string>> refusals;  // field, value, why
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

constexpr const char* kTooLarge = "too large for its positions in the file";
constexpr const char* kBelowZero = "below zero, and the file has no sign for it";

class MonthCheckRefusal : public MonthChecks, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MonthCheckRefusal, NamesEachValueWithItsFigureAndWhy) {
    insert(GetParam().rows);
    std::vector<std::vector<std::string>> found;
    for (const CheckLine& l : check().refusals) found.push_back({l.field, l.value, l.why});
    EXPECT_EQ(found, GetParam().refusals);
}

Row one(double loan, double penalty, double paid) {
    return {kSound, "REYES", "ANA", "", "S", "0", loan, penalty, paid, " "};
}

INSTANTIATE_TEST_SUITE_P(
    Values, MonthCheckRefusal,
    ::testing::Values(RefusalCase{"a sound row at every limit", {one(999999, 99999.99, 99999.99)}, {}},
                      RefusalCase{
                          "negative penalty, and so its total",
                          {one(100, -12.00, 0)},
                          {{"penalty", "-12.00", kBelowZero}, {"penalty total", "-12.00", kBelowZero}}},
                      RefusalCase{"amount paid -100,000.00: a sign, but too large",
                                  {one(100, 0, -100000.00)},
                                  {{"amount paid", "-100,000.00", kTooLarge},
                                   {"amount paid total", "-100,000.00", kBelowZero}}},
                      RefusalCase{"all three amounts of one row",
                                  {one(1234567, 100000.00, 100000.00)},
                                  {{"loan amount", "1,234,567.00", kTooLarge},
                                   {"penalty", "100,000.00", kTooLarge},
                                   {"amount paid", "100,000.00", kTooLarge}}},
                      RefusalCase{"payments below zero in sum",
                                  {one(100, 0, -5.00)},
                                  {{"amount paid total", "-5.00", kBelowZero}}}));

TEST_F(MonthChecks, AHeaderTheFileCannotHoldIsRefused) {
    insert({one(100, 0, 1.00)});
    const MonthCheck found = check("132005");
    ASSERT_EQ(found.refusals.size(), 1u);
    EXPECT_EQ(found.refusals[0].name, "(the header)");
    EXPECT_EQ(found.refusals[0].field, "applicable month");
    EXPECT_EQ(found.refusals[0].value, "132005");
}

// What the clerk should look at; none of it stops the month.
struct WarningCase {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::vector<std::string>> warnings;  // kor, field, value, why
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }

class MonthCheckWarning : public MonthChecks, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(MonthCheckWarning, ListsWhatToLookAtAndStillLetsTheMonthGo) {
    insert(GetParam().rows);
    const MonthCheck found = check();
    std::vector<std::vector<std::string>> warnings;
    for (const CheckLine& l : found.warnings) warnings.push_back({l.korno, l.field, l.value, l.why});
    EXPECT_EQ(warnings, GetParam().warnings);
    EXPECT_TRUE(found.writable());
}

Row loan(const char* kor, const char* type, const char* date) {
    return {kor, "REYES", "ANA", "", type, date, 1000, 0.0, 10.00, " "};
}

INSTANTIATE_TEST_SUITE_P(
    Values, MonthCheckWarning,
    ::testing::Values(
        WarningCase{"a bad check digit, said once for the member's two loans",
                    {loan(kBadDigit, "S", "0"), loan(kBadDigit, "C", "0")},
                    {{kBadDigit, "KOR number", "01-0203040-5", "wrong check digit: it should be 2"}}},
        WarningCase{"a KOR number that is not ten digits",
                    {loan("12345", "S", "0")},
                    {{"12345", "KOR number", "12345", "not ten digits"}}},
        WarningCase{"a loan date after today, not one of today",
                    {loan(kSound, "S", "12/08/26"), loan(kSound, "C", "12/07/26")},
                    {{kSound, "loan date", "12/08/26", "after today"}}},
        WarningCase{"a loan type twice, in either case; other members and types not",
                    {loan(kSound, "s", "0"), loan(kSound, "C", "0"), loan(kSound, "S", "01/02/05"),
                     loan("2345678904", "S", "0")},
                    {{kSound, "loan type", "S", "the member has another loan of this type"}}},
        WarningCase{"a sound month", {loan(kSound, "S", "01/02/05"), loan("2345678904", "S", "0")}, {}}));

}  // namespace
}  // namespace tav::diskette
