/*
 * Calls the field rules behind the update screen directly, with no form. These cover loan type
 * codes, the blank-number-or-date test, mmddyy expansion, loan and remark date checks, date-text
 * recognition, reading remark dates, and amount checking. Each rule is fed text and compared with
 * a table of expected results. isLoanDateValid is given a fixed today, so its cases do not depend
 * on the clock. Accepted amounts are also tied to text::formatMoney with the mask #,###,##0.00.
 */
#include "update/field_rules.h"

#include <gtest/gtest.h>

#include "text/money.h"
#include "update/update_messages.h"

namespace tav::update {
namespace {

TEST(FieldRules, LoanTypeCodes) {
    // Uppercase K, U and O are refused but lowercase k is taken, so this check is case-sensitive
    // and relies on callers to upper-case first.
    for (const char* refused : {"", "K", "U", "O"}) EXPECT_FALSE(isLoanTypeOk(refused)) << refused;
    for (const char* taken : {"S", "H", "C", "k"}) EXPECT_TRUE(isLoanTypeOk(taken)) << taken;
}

TEST(FieldRules, BlankNumberOrDate) {
    // Blank or space-only text passes, along with six-digit dates, slashed dates and a decimal
    // number. Letters, dashes and trailing characters after a date fail.
    for (const char* yes : {"", "  ", "031504", "03/15/2004", "3/5/04", "12.5"})
        EXPECT_TRUE(isBlankNumberOrDate(yes)) << yes;
    for (const char* no : {"abc", "03-15-04", "13/45/2004x"}) EXPECT_FALSE(isBlankNumberOrDate(no)) << no;
}

struct ExpandCase {
    const char* typed;
    const char* expanded;
};

class ExpandDates : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandDates, TurnsMmddyyIntoTheLongForm) {
    EXPECT_EQ(expandDate(GetParam().typed), GetParam().expanded);
}

// The two-digit year pivots at 60: 59 becomes 2059 and 60 becomes 1960. Blank text becomes empty,
// already-slashed text is left alone, and short input is not refused: "12" becomes "12//2012".
INSTANTIATE_TEST_SUITE_P(Cases, ExpandDates,
                         ::testing::Values(ExpandCase{"031504", "03/15/2004"},
                                           ExpandCase{"031565", "03/15/1965"},
                                           ExpandCase{"010159", "01/01/2059"},
                                           ExpandCase{"010160", "01/01/1960"}, ExpandCase{"", ""},
                                           ExpandCase{"   ", ""}, ExpandCase{"03/15/04", "03/15/04"},
                                           ExpandCase{"12", "12//2012"}));

struct LoanDateCase {
    const char* text;
    DateCheck result;
};

class LoanDates : public ::testing::TestWithParam<LoanDateCase> {};

TEST_P(LoanDates, AreDatesNotLaterThanToday) {
    // Today is 12/07/2026: that same day is Valid and the next day is Invalid. Anything but the
    // full ten-character form is TooShort, while "ab/cd/efgh" has the length but is Invalid.
    EXPECT_EQ(isLoanDateValid(GetParam().text, {2026, 12, 7}), GetParam().result) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoanDates,
                         ::testing::Values(LoanDateCase{"03/15/2004", DateCheck::Valid},
                                           LoanDateCase{"12/07/2026", DateCheck::Valid},
                                           LoanDateCase{"12/08/2026", DateCheck::Invalid},
                                           LoanDateCase{"01/01/2027", DateCheck::Invalid},
                                           LoanDateCase{"02/30/2004", DateCheck::Invalid},
                                           LoanDateCase{"03/15/04", DateCheck::TooShort},
                                           LoanDateCase{"", DateCheck::TooShort},
                                           LoanDateCase{"ab/cd/efgh", DateCheck::Invalid}));

TEST(FieldRules, RemarkDates) {
    // Unlike the loan date, an empty remark date is Valid. The six-digit form is TooShort, so it
    // has to be expanded before this check.
    EXPECT_EQ(isRemarkDateValid(""), DateCheck::Valid);
    EXPECT_EQ(isRemarkDateValid("06/30/2005"), DateCheck::Valid);
    EXPECT_EQ(isRemarkDateValid("06/31/2005"), DateCheck::Invalid);
    EXPECT_EQ(isRemarkDateValid("063005"), DateCheck::TooShort);
}

struct DateTextCase {
    const char* text;
    bool ok;
};

class DateTexts : public ::testing::TestWithParam<DateTextCase> {};

TEST_P(DateTexts, RefuseOnlyWrongDatesOfTheThreeLengths) {
    EXPECT_EQ(isDateText(GetParam().text), GetParam().ok);
}

// Six-, eight- and ten-character texts are checked as real dates. Other lengths, like "6/30/05" or
// "x", pass unchecked, while "abcdef" fails because it has six characters but is not a date.
INSTANTIATE_TEST_SUITE_P(Cases, DateTexts,
                         ::testing::Values(DateTextCase{"063005", true}, DateTextCase{"063105", false},
                                           DateTextCase{"06302005", true}, DateTextCase{"13302005", false},
                                           DateTextCase{"06/30/2005", true},
                                           DateTextCase{"06/31/2005", false}, DateTextCase{"abcdef", false},
                                           DateTextCase{"6/30/05", true}, DateTextCase{"x", true}));

TEST(FieldRules, RemarkDateReadsEachLength) {
    EXPECT_EQ(remarkDate("063005"), (text::Date{2005, 6, 30}));
    EXPECT_EQ(remarkDate("06302005"), (text::Date{2005, 6, 30}));
    EXPECT_EQ(remarkDate("06/30/2005"), (text::Date{2005, 6, 30}));
    // The seven-character "6/30/05" is read as a date here, even though isDateText passes it
    // without checking.
    EXPECT_EQ(remarkDate("6/30/05"), (text::Date{2005, 6, 30}));
    EXPECT_EQ(remarkDate("x"), std::nullopt);
}

struct AmountCase {
    AmountField field;
    const char* typed;
    const char* shown;    // nullptr: not a number
    const char* refusal;  // nullptr: the field takes it
};

class Amounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(Amounts, AreTakenToTheCentAndCheckedAgainstTheFileLimits) {
    // An empty optional means the text is not a number. Otherwise the result holds the shown text,
    // the amount and a refusal pointer, which is null when the field accepts it.
    const auto check = checkAmount(GetParam().typed, GetParam().field);
    if (GetParam().shown == nullptr) {
        EXPECT_FALSE(check.has_value());
        return;
    }
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->shown, GetParam().shown);
    // EXPECT_STREQ treats two null pointers as equal, so accepted cases compare cleanly.
    EXPECT_STREQ(check->refusal, GetParam().refusal);
    if (GetParam().refusal == nullptr) {
        // The stored amount is only tied to the shown text when the amount is accepted.
        EXPECT_EQ(text::formatMoney(check->amount, "#,###,##0.00"), check->shown);
    }
}

using messages::kCheckAmount;
using messages::kLoanAmtNegative;
using messages::kPenAmtNegative;

constexpr AmountField kLoan = AmountField::LoanAmount;
constexpr AmountField kPenalty = AmountField::Penalty;
constexpr AmountField kPaid = AmountField::AmountPaid;

// Amounts are rounded to the cent before they are checked. So 99999.999 rounds to 100,000.00 and
// is over the limit, and -0.004 rounds to 0.00 and is not negative. Only amount paid takes
// negatives down to -99,999.99. Grouped input and exponents are read. For -1e20 the penalty gives
// the negative message rather than the range message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Amounts,
    ::testing::Values(AmountCase{kPenalty, "123.4", "123.40", nullptr},
                      AmountCase{kPenalty, "99999.99", "99,999.99", nullptr},
                      AmountCase{kPenalty, "99999.999", "100,000.00", kCheckAmount},
                      AmountCase{kPenalty, "100000", "100,000.00", kCheckAmount},
                      AmountCase{kPenalty, "-0.004", "0.00", nullptr},
                      AmountCase{kPenalty, "-0.01", "-0.01", kPenAmtNegative},
                      AmountCase{kPaid, "-99999.99", "-99,999.99", nullptr},
                      AmountCase{kPaid, "-100000", "-100,000.00", kCheckAmount},
                      AmountCase{kLoan, "999999", "999,999.00", nullptr},
                      AmountCase{kLoan, "1234567", "1,234,567.00", kCheckAmount},
                      AmountCase{kLoan, "-1", "-1.00", kLoanAmtNegative},
                      AmountCase{kPaid, "1,250.00", "1,250.00", nullptr},
                      AmountCase{kPaid, "1e20", "100,000,000,000,000,000,000.00", kCheckAmount},
                      AmountCase{kPenalty, "-1e20", "-100,000,000,000,000,000,000.00", kPenAmtNegative},
                      AmountCase{kPaid, "0", "0.00", nullptr}, AmountCase{kPaid, "", nullptr, nullptr},
                      AmountCase{kPaid, "abc", nullptr, nullptr},
                      AmountCase{kPaid, "12a", nullptr, nullptr}));

}  // namespace
}  // namespace tav::update
