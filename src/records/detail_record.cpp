/*
 * Reads and writes the fixed-width type "10" loan line at the positions in detail's layout. parse
 * checks the type, reads the three amounts as one block that must be whole and all digits, checks
 * and converts the loan date, and then fills the text fields. format writes the fields back in
 * record order. The fit checks bound each amount by its field's largest value. validate stops at
 * the first amount that does not fit, while unfitFields lists them all in the same order.
 */
#include "records/detail_record.h"

#include "records/layout.h"
#include "text/cp1252.h"
#include "text/dates.h"

namespace tav::records {

using namespace detail;

namespace {

// Blank or "000000" is no date, stored "0"; anything else must be yymmdd naming a real day
// (years 00-29 are 20xx, 30-99 19xx, which only matters for 29 February). Stored "MM/DD/YY".
void loanDate(std::string_view line, std::string& out) {
    const std::string_view f = field(line, kLoanDate.pos, kLoanDate.width);
    if (f.find_first_not_of(' ') == std::string_view::npos || f == "000000") {
        out = "0";
        return;
    }
    // A field shorter than six characters, or one with a non-digit, is not a date. The zeros only
    // keep the arithmetic defined before the throw.
    const std::optional<std::int64_t> all = f.size() == 6 ? digits(f) : std::nullopt;
    // For example, "240229" gives yy 24, mm 2 and dd 29, which is checked as 29 February 2024.
    const int yy = all ? static_cast<int>(*all / 10000) : 0;
    const int mm = all ? static_cast<int>(*all / 100 % 100) : 0;
    const int dd = all ? static_cast<int>(*all % 100) : 0;
    if (!all || !text::isValidDate(yy < 30 ? 2000 + yy : 1900 + yy, mm, dd))
        throw LoanDateError("the loan date \"" + printable(textField(line, kLoanDate.pos, kLoanDate.width)) +
                            "\" is not a date");
    // Reorders the raw characters from yymmdd to MM/DD/YY, so "240229" becomes "02/29/24".
    out.assign(f.substr(2, 2)).append("/").append(f.substr(4, 2)).append("/").append(f.substr(0, 2));
}

std::string hundredths(text::Money value, const Field& f) {
    // Writes the absolute value; the sign of a negative amount paid goes separately at position
    // 72.
    return zeroFilled(value.cents() < 0 ? -value.cents() : value.cents(), f.width);
}

// The whole number of an amount taken to the cent as every amount is (999,999.495 is
// 1,000,000.00, so 1,000,000), first six characters kept.
std::int64_t wholeLoanAmount(double amount) { return text::Money::fromDouble(amount).wholeUnits(); }

std::string loanAmount(double amount) {
    // A value with more digits than the field keeps its leading digits, so 1,234,567 in the
    // six-wide field is written as "123456".
    return zeroFilled(wholeLoanAmount(amount), kLoanAmount.width).substr(0, kLoanAmount.width);
}

}  // namespace

DetailRecord DetailRecord::parse(std::string_view line, Sign sign) {
    DetailRecord r;
    parse(line, r, sign);
    return r;
}

void DetailRecord::parse(std::string_view line, DetailRecord& r, Sign sign) {
    // substr also catches a line shorter than two characters, which fails the comparison.
    if (line.substr(0, 2) != kType) throw FieldError("the line is not a detail record");
    std::int64_t loan = 0, penalty = 0, paid = 0;
    // A line that ends before the amounts leaves all three at 0. A line that reaches them must
    // hold the whole block.
    if (line.size() >= kAmounts.pos) {
        const std::string_view amounts = field(line, kAmounts.pos, kAmounts.width);
        if (amounts.size() < kAmounts.width)
            throw AmountsCut("the line ends at position " + std::to_string(line.size()) +
                             ", inside the amounts at " + positionsOf(kAmounts));
        // Each amount is parsed from its own positions. Any one that is not all digits rejects the
        // line, and the error quotes the whole block.
        const std::optional<std::int64_t> loanDigits =
            digits(field(line, kLoanAmount.pos, kLoanAmount.width));
        const std::optional<std::int64_t> penaltyDigits = digits(field(line, kPenalty.pos, kPenalty.width));
        const std::optional<std::int64_t> paidDigits =
            digits(field(line, kAmountPaid.pos, kAmountPaid.width));
        if (!loanDigits || !penaltyDigits || !paidDigits)
            throw AmountsNotNumeric("the amounts \"" +
                                    printable(textField(line, kAmounts.pos, kAmounts.width)) + "\" at " +
                                    positionsOf(kAmounts) + " are not all digits");
        loan = *loanDigits;
        penalty = *penaltyDigits;
        paid = *paidDigits;
    }
    loanDate(line, r.dategranted);
    trimmedTextField(line, kKorno.pos, kKorno.width, r.korno);
    trimmedTextField(line, kSurname.pos, kSurname.width, r.surname);
    trimmedTextField(line, kGivenname.pos, kGivenname.width, r.givenname);
    trimmedTextField(line, kMidinit.pos, kMidinit.width, r.midinit);
    trimmedTextField(line, kLoantype.pos, kLoantype.width, r.loantype);
    // The loan amount is a whole number in the file and stays whole as a double; penalty and
    // amount paid are read as hundredths.
    r.loanamount = static_cast<double>(loan);
    r.penaltyamount = text::Money::fromCents(penalty);
    // With Sign::Unread, a '-' at position 72 is ignored and the amount paid is read as positive.
    const bool negative = sign == Sign::Read && field(line, kSign.pos, kSign.width) == "-";
    r.amountpaid = text::Money::fromCents(negative ? -paid : paid);
    plainTextField(line, kRemark.pos, kRemark.width, r.remarks);
}

std::string DetailRecord::format() const {
    std::string out = kType;
    out.reserve(kLength + 8);
    out += fill(korno, kKorno.width);
    out += fill(surname, kSurname.width);
    out += fill(givenname, kGivenname.width);
    out += fill(midinit, kMidinit.width);
    out += fill(loantype, kLoantype.width);
    out += text::yymmddFromStored(dategranted);
    out += loanAmount(loanamount);
    out += hundredths(penaltyamount, kPenalty);
    out += hundredths(amountpaid, kAmountPaid);
    // Only the amount paid carries a sign; a blank at position 72 marks a value that is not
    // negative.
    out += amountpaid < text::Money() ? '-' : ' ';
    out += fill(remarks, kRemark.width);
    return out;
}

bool DetailRecord::loanAmountFits(double loanamount) {
    // Uses the same rounding as format, so a value that fits is written without being cut; for
    // example, 999,999.49 becomes 999,999 and fits.
    const std::int64_t loan = wholeLoanAmount(loanamount);
    return loan >= 0 && loan <= kMaxLoanAmount;
}

bool DetailRecord::penaltyFits(text::Money penalty) {
    return penalty.cents() >= 0 && penalty.cents() <= kMaxHundredths;
}

bool DetailRecord::amountPaidFits(text::Money paid) {
    // The amount paid has a sign position, so its range is symmetric; the penalty has none, so its
    // lower bound is 0.
    return paid.cents() >= -kMaxHundredths && paid.cents() <= kMaxHundredths;
}

std::vector<const Field*> DetailRecord::unfitFields() const {
    std::vector<const Field*> unfit;
    if (!loanAmountFits(loanamount)) unfit.push_back(&kLoanAmount);
    if (!penaltyFits(penaltyamount)) unfit.push_back(&kPenalty);
    if (!amountPaidFits(amountpaid)) unfit.push_back(&kAmountPaid);
    return unfit;
}

std::optional<std::string> DetailRecord::validate() const {
    // Once a line on import: the first field that does not fit, without listing them all.
    if (!loanAmountFits(loanamount)) return kLoanAmount.name;
    if (!penaltyFits(penaltyamount)) return kPenalty.name;
    if (!amountPaidFits(amountpaid)) return kAmountPaid.name;
    return std::nullopt;
}

}  // namespace tav::records
