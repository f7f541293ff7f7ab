#include "records/detail_record.h"

#include <cmath>

#include "text/cp1252.h"
#include "text/dates.h"
#include "text/mask.h"

namespace tav::records {

namespace {

constexpr std::size_t kAmountsPos = 52;
constexpr std::size_t kAmountsWidth = 20;

// Blank or "000000" is no date, stored "0"; anything else must be yymmdd naming a real day
// (years 00-29 are 20xx, 30-99 19xx, which only matters for 29 February). Stored "MM/DD/YY".
void loanDate(std::string_view line, std::string& out) {
    const std::string_view f = field(line, 46, 6);
    if (f.find_first_not_of(' ') == std::string_view::npos || f == "000000") {
        out = "0";
        return;
    }
    const std::optional<std::int64_t> all = f.size() == 6 ? digits(f) : std::nullopt;
    const int yy = all ? static_cast<int>(*all / 10000) : 0;
    const int mm = all ? static_cast<int>(*all / 100 % 100) : 0;
    const int dd = all ? static_cast<int>(*all % 100) : 0;
    if (!all || !text::isValidDate(yy < 30 ? 2000 + yy : 1900 + yy, mm, dd))
        throw LoanDateError("the loan date \"" + printable(textField(line, 46, 6)) + "\" is not a date");
    out.assign(f.substr(2, 2)).append("/").append(f.substr(4, 2)).append("/").append(f.substr(0, 2));
}

std::string hundredths(text::Money value) {
    return zeroFilled(value.cents() < 0 ? -value.cents() : value.cents(), 7);
}

// Rounded half away from zero, first six characters kept.
std::string loanAmount(double amount) {
    const double whole = std::round(amount);
    if (!(std::fabs(whole) < 1e15)) return text::formatNumber(whole, "000000").substr(0, 6);
    return zeroFilled(static_cast<std::int64_t>(whole), 6).substr(0, 6);
}

}  // namespace

DetailRecord DetailRecord::parse(std::string_view line) {
    DetailRecord r;
    parse(line, r);
    return r;
}

void DetailRecord::parse(std::string_view line, DetailRecord& r) {
    if (line.substr(0, 2) != kType) throw FieldError("the line is not a detail record");
    std::int64_t loan = 0, penalty = 0, paid = 0;
    if (line.size() >= kAmountsPos) {
        const std::string_view amounts = field(line, kAmountsPos, kAmountsWidth);
        if (amounts.size() < kAmountsWidth)
            throw AmountsCut("the line ends at position " + std::to_string(line.size()) +
                             ", inside the amounts at positions 52-71");
        const std::optional<std::int64_t> loanDigits = digits(amounts.substr(0, 6));
        const std::optional<std::int64_t> penaltyDigits = digits(amounts.substr(6, 7));
        const std::optional<std::int64_t> paidDigits = digits(amounts.substr(13, 7));
        if (!loanDigits || !penaltyDigits || !paidDigits)
            throw AmountsNotNumeric("the amounts \"" +
                                    printable(textField(line, kAmountsPos, kAmountsWidth)) +
                                    "\" at positions 52-71 are not all digits");
        loan = *loanDigits;
        penalty = *penaltyDigits;
        paid = *paidDigits;
    }
    loanDate(line, r.dategranted);
    trimmedTextField(line, 3, 10, r.korno);
    trimmedTextField(line, 13, 15, r.surname);
    trimmedTextField(line, 28, 15, r.givenname);
    trimmedTextField(line, 43, 2, r.midinit);
    trimmedTextField(line, 45, 1, r.loantype);
    r.loanamount = static_cast<double>(loan);
    r.penaltyamount = text::Money::fromCents(penalty);
    r.amountpaid = text::Money::fromCents(paid);
    plainTextField(line, 73, 1, r.remarks);
}

std::string DetailRecord::format() const {
    std::string out = kType;
    out.reserve(80);
    out += fill(korno, 10);
    out += fill(surname, 15);
    out += fill(givenname, 15);
    out += fill(midinit, 2);
    out += fill(loantype, 1);
    out += text::yymmddFromStored(dategranted);
    out += loanAmount(loanamount);
    out += hundredths(penaltyamount);
    out += hundredths(amountpaid);
    out += amountpaid < text::Money() ? '-' : ' ';
    out += fill(remarks, 1);
    return out;
}

bool DetailRecord::loanAmountFits(double loanamount) {
    const double loan = std::round(loanamount);
    return loan >= 0 && loan <= kMaxLoanAmount;
}

bool DetailRecord::penaltyFits(text::Money penalty) {
    return penalty.cents() >= 0 && penalty.cents() <= kMaxHundredths;
}

bool DetailRecord::amountPaidFits(text::Money paid) {
    return paid.cents() >= -kMaxHundredths && paid.cents() <= kMaxHundredths;
}

std::optional<std::string> DetailRecord::validate() const {
    if (!loanAmountFits(loanamount)) return "loan amount";
    if (!penaltyFits(penaltyamount)) return "penalty";
    if (!amountPaidFits(amountpaid)) return "amount paid";
    return std::nullopt;
}

}  // namespace tav::records
