#include "records/detail_record.h"

#include <cmath>

#include "text/cp1252.h"
#include "text/dates.h"
#include "text/mask.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::records {

namespace {

double number(const std::string& digits, const char* what) {
    std::optional<double> value = text::toNumber(digits);
    if (!value) throw FieldError(std::string(what) + " \"" + printable(digits) + "\" is not a number");
    return *value;
}

// Whole units and hundredths, as "wwwww.cc"; blanks or nothing at all read as 0.
text::Money amount(std::string_view line, std::size_t pos, std::size_t wholeWidth, const char* what) {
    std::string whole = textField(line, pos, wholeWidth);
    std::string cents = textField(line, pos + wholeWidth, 2);
    if (text::trim(whole).empty() && text::trim(cents).empty()) return {};
    return text::Money::fromDouble(number(whole + "." + cents, what));
}

constexpr std::int64_t kMaxLoanAmount = 999999;
constexpr std::int64_t kMaxHundredths = 9999999;  // seven digits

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
    std::string amounts = textField(line, 52, 20);
    if (!text::isNumeric(amounts))
        throw AmountsNotNumeric("the amounts \"" + printable(amounts) +
                                "\" at positions 52-71 are not a number");

    DetailRecord r;
    r.korno = text::trim(textField(line, 3, 10));
    r.surname = text::trim(textField(line, 13, 15));
    r.givenname = text::trim(textField(line, 28, 15));
    r.midinit = text::trim(textField(line, 43, 2));
    r.loantype = text::trim(textField(line, 45, 1));
    r.dategranted = text::storedFromYymmdd(textField(line, 46, 6));
    std::string loan = textField(line, 52, 6);
    r.loanamount = text::trim(loan).empty() ? 0.0 : number(loan, "the loan amount");
    r.penaltyamount = amount(line, 58, 5, "the penalty");
    r.amountpaid = amount(line, 65, 5, "the amount paid");
    r.remarks = textField(line, 73, 1);
    return r;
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

std::optional<std::string> DetailRecord::validate() const {
    const double loan = std::round(loanamount);
    if (!(loan >= 0 && loan <= kMaxLoanAmount)) return "loan amount";
    if (penaltyamount.cents() < 0 || penaltyamount.cents() > kMaxHundredths) return "penalty";
    if (amountpaid.cents() < -kMaxHundredths || amountpaid.cents() > kMaxHundredths) return "amount paid";
    return std::nullopt;
}

}  // namespace tav::records
