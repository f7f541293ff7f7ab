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
double amount(std::string_view line, std::size_t pos, std::size_t wholeWidth, const char* what) {
    std::string whole = textField(line, pos, wholeWidth);
    std::string cents = textField(line, pos + wholeWidth, 2);
    if (text::trim(whole).empty() && text::trim(cents).empty()) return 0.0;
    return number(whole + "." + cents, what);
}

std::string hundredths(double value, const char* mask) {
    return text::formatNumber(std::round(std::fabs(value) * 100.0), mask);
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
    out += fill(korno, 10);
    out += fill(surname, 15);
    out += fill(givenname, 15);
    out += fill(midinit, 2);
    out += fill(loantype, 1);
    out += text::yymmddFromStored(dategranted);
    out += text::formatNumber(std::round(loanamount), "000000").substr(0, 6);
    out += hundredths(penaltyamount, "0000000");
    out += hundredths(amountpaid, "0000000");
    out += amountpaid < 0 ? '-' : ' ';
    out += fill(remarks, 1);
    return out;
}

}  // namespace tav::records
