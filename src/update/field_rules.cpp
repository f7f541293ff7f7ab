/*
 * Holds the field checks and conversions of the File Update screen that need no screen state: KOR
 * number shaping, loan type, date expansion and validation, and amount checking. Fixed character
 * positions are cut into month, day and year and checked through dateOf and text::isValidDate,
 * with two-digit years placed in 1930–2029. An amount goes from text to a double, then to Money to
 * the cent; the result carries the text to show and, when refused, the message why.
 */
#include "update/field_rules.h"

#include <cmath>

#include "records/detail_record.h"
#include "store/kor.h"
#include "text/mask.h"
#include "text/numeric.h"
#include "text/strings.h"
#include "update/update_messages.h"

namespace tav::update {

namespace {

// All-digit text only: an empty text or any sign, blank or separator gives nullopt.
std::optional<int> digits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<text::Date> dateOf(std::string_view month, std::string_view day, std::string_view year,
                                 bool twoDigitYear) {
    auto m = digits(month), d = digits(day), y = digits(year);
    if (!m || !d || !y) return std::nullopt;
    // Example: "29" gives 2029 and "30" gives 1930.
    int fullYear = twoDigitYear ? (*y < 30 ? 2000 + *y : 1900 + *y) : *y;
    if (!text::isValidDate(fullYear, *m, *d)) return std::nullopt;
    return text::Date{fullYear, *m, *d};
}

}  // namespace

std::string undashedKorNo(std::string_view shown) {
    // Keeps characters 0–1, 3–9 and 11, so a text shaped like 12-3456789-0 gives 1234567890.
    return text::substr(shown, 0, 2) + text::substr(shown, 3, 7) + text::substr(shown, 11, 1);
}

std::string typedKorNo(std::string_view text) {
    const std::string shown = text::formatText(text, store::kKorMask);
    // A masked text shorter than 11 characters is returned with its dashes.
    return text::length(shown) < 11 ? shown : undashedKorNo(shown);
}

bool isLoanTypeOk(std::string_view text) {
    return !text.empty() && text != "K" && text != "U" && text != "O";
}

bool isBlankNumberOrDate(std::string_view text) {
    return text::trim(text).empty() || text::isNumeric(text) || text::isDate(text);
}

std::string expandDate(std::string_view text) {
    const std::string t = text::trim(text);
    if (t.empty()) return {};
    // Checks the untrimmed text for a '/'; a date already in slashed form is returned as given.
    if (text.find('/') != std::string_view::npos) return std::string(text);
    const std::string yy = text::right(text, 2);
    const std::optional<int> year = digits(yy);
    // Example: "031524" ends in 24, below 60, so it becomes "03/15/2024"; "010185" becomes
    // "01/01/1985". Other digits after the '/' keep their positions.
    const char* century = year && *year >= 60 ? "19" : "20";
    return text::substr(text, 0, 2) + "/" + text::substr(text, 2, 2) + "/" + century + yy;
}

DateCheck isLoanDateValid(std::string_view text, const text::Date& today) {
    // Fewer than ten characters means the date is not in full MM/DD/YYYY form.
    if (text::length(text) < 10) return DateCheck::TooShort;
    if (!text::isDate(text)) return DateCheck::Invalid;
    const std::optional<text::Date> date =
        dateOf(text::substr(text, 0, 2), text::substr(text, 3, 2), text::substr(text, 6, 4), false);
    // A date after `today` is refused just like an impossible one.
    if (!date || *date > today) return DateCheck::Invalid;
    return DateCheck::Valid;
}

DateCheck isRemarkDateValid(std::string_view text) {
    if (text::trim(text).empty()) return DateCheck::Valid;
    if (text::length(text) < 10) return DateCheck::TooShort;
    return text::isDate(text) ? DateCheck::Valid : DateCheck::Invalid;
}

bool isStoredDate(std::string_view text) {
    // Expects exactly MM/DD/YY by byte positions, e.g. "03/15/24".
    return text.size() == 8 && text[2] == '/' && text[5] == '/' &&
           dateOf(text.substr(0, 2), text.substr(3, 2), text.substr(6, 2), true).has_value();
}

std::optional<text::Date> remarkDate(std::string_view text) {
    switch (text::length(text)) {
        case 6:
            // Six characters are MMDDYY, eight are MMDDYYYY and ten are MM/DD/YYYY; any other
            // length goes to text::parseDate.
            return dateOf(text::substr(text, 0, 2), text::substr(text, 2, 2), text::substr(text, 4, 2), true);
        case 8:
            return dateOf(text::substr(text, 0, 2), text::substr(text, 2, 2), text::substr(text, 4, 4),
                          false);
        case 10:
            return dateOf(text::substr(text, 0, 2), text::substr(text, 3, 2), text::substr(text, 6, 4),
                          false);
        default:
            return text::parseDate(text);
    }
}

bool isDateText(std::string_view text) {
    const std::size_t n = text::length(text);
    // Texts of other lengths are accepted without a check.
    if (n != 6 && n != 8 && n != 10) return true;
    return remarkDate(text).has_value();
}

std::optional<AmountCheck> checkAmount(std::string_view text, AmountField field) {
    const std::optional<double> value = text::toNumber(text);
    if (!value) return std::nullopt;
    AmountCheck check;
    // Beyond any limit, and beyond what whole hundredths can count.
    if (std::fabs(*value) >= 1e12) {
        check.shown = text::formatNumber(*value, "#,###,##0.00");
        const bool negative = *value < 0 && field != AmountField::AmountPaid;
        check.refusal = negative ? (field == AmountField::Penalty ? messages::kPenAmtNegative
                                                                  : messages::kLoanAmtNegative)
                                 : messages::kCheckAmount;
        return check;
    }
    // Example: "1,234.5" gives 123450 cents, shown as "1,234.50".
    check.amount = text::Money::fromDouble(*value);
    check.shown = text::formatMoney(check.amount, "#,###,##0.00");
    const bool negative = check.amount < text::Money();
    switch (field) {
        case AmountField::LoanAmount:
            if (negative)
                check.refusal = messages::kLoanAmtNegative;
            else if (!records::DetailRecord::loanAmountFits(check.amount.toDouble()))
                check.refusal = messages::kCheckAmount;
            break;
        case AmountField::Penalty:
            if (negative)
                check.refusal = messages::kPenAmtNegative;
            else if (!records::DetailRecord::penaltyFits(check.amount))
                check.refusal = messages::kCheckAmount;
            break;
        // A negative amount paid is not refused as negative; only whether the record can hold it
        // is checked.
        case AmountField::AmountPaid:
            if (!records::DetailRecord::amountPaidFits(check.amount)) check.refusal = messages::kCheckAmount;
            break;
    }
    return check;
}

}  // namespace tav::update
