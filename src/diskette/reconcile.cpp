/*
 * Parses and checks SBR dates typed either as eight digits (MMDDYYYY) or in slashed form, reads
 * the loan table's row count and grand total, and judges an entered receipt against them. When the
 * figures differ, it builds a refusal message that gives the gap in amount and count. It also
 * computes the net SBR amount from the SBR and reconciling amounts.
 */
#include "diskette/reconcile.h"


#include "diskette/generation_messages.h"
#include "store/totals.h"
#include "text/mask.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::diskette {

namespace {

// Every character must be a decimal digit; empty text gives 0.
std::optional<int> digitsOf(std::string_view s) {
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text is read as MMDDYYYY; "02302024" gives month 2, day 30, which isValidDate refuses.
std::optional<text::Date> fromDigits(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    auto m = digitsOf(text.substr(0, 2));
    auto d = digitsOf(text.substr(2, 2));
    auto y = digitsOf(text.substr(4, 4));
    if (!m || !d || !y || !text::isValidDate(*y, *m, *d)) return std::nullopt;
    return text::Date{*y, *m, *d};
}

}  // namespace

DateCheck isValidSBRDate(std::string_view text) {
    // Text that is not numeric is accepted only as a ten-character date that isDate takes, such as
    // "03/15/2024".
    if (!text::isNumeric(text)) {
        if (text::length(text) == 10 && text::isDate(text)) return {true, {}};
        return {false, Notice{messages::kNotMmddyyyy, forms::Icon::None, ""}};
    }
    const std::size_t n = text::length(text);
    if (n < 8) return {false, Notice{messages::kTooShort, forms::Icon::Information, ""}};
    // More than eight digits is refused with no notice, so any message comes from the caller.
    if (n > 8) return {false, {}};
    if (!fromDigits(text)) return {false, Notice{messages::kNoSuchDate, forms::Icon::None, ""}};
    return {true, {}};
}

std::optional<text::Date> sbrDate(std::string_view text) {
    if (!isValidSBRDate(text).valid) return std::nullopt;
    // Digit text is read as MMDDYYYY; slashed text goes to the general date parser.
    if (text::isNumeric(text)) return fromDigits(text);
    return text::parseDate(text);
}

// Turns "03152024" into "03/15/2024".
std::string reformatSBRDate(std::string_view digits) {
    return std::string(digits.substr(0, 2)) + "/" + std::string(digits.substr(2, 2)) + "/" +
           std::string(digits.substr(4, 4));
}

std::int64_t loanRowCount(store::Database& db) { return store::loanTotals(db).rows; }

GrandTotal grandTotalOf(store::Database& db) {
    // The loan totals are read twice, once for the amount and once, through loanRowCount, for the
    // rows.
    return {store::loanTotals(db).grandTotal(), loanRowCount(db)};
}

bool receiptAgrees(std::string_view netSBRAmt, std::string_view numEE, const GrandTotal& total) {
    const std::optional<text::Money> amount = text::parseMoney(netSBRAmt);
    const std::optional<double> count = text::toNumber(numEE);
    // Both texts must parse, and the count is compared as a double.
    return amount && count && *amount == total.amount && *count == static_cast<double>(total.rows);
}

std::string receiptDifference(std::string_view netSBRAmt, std::string_view numEE, const GrandTotal& total) {
    constexpr const char* kMask = "#,##0.00";
    const std::string rows = text::formatMoney(total.amount, kMask);
    std::string said;
    if (const std::optional<text::Money> amount = text::parseMoney(netSBRAmt)) {
        const text::Money difference = *amount - total.amount;
        // The sign is -1, 0 or 1 and the size is passed on its own: entered 100.00 against 120.00
        // gives sign -1 and "20.00".
        const int sign = (difference > text::Money{}) - (difference < text::Money{});
        said = messages::amountsDiffer(rows, text::formatMoney(*amount, kMask),
                                       text::formatMoney(sign < 0 ? -difference : difference, kMask), sign);
    } else {
        // An amount that does not parse is quoted as typed, with no difference given.
        said = messages::amountsDiffer(rows, "\"" + text::trim(netSBRAmt) + "\"", "", 0);
    }
    const std::optional<double> count = text::toNumber(numEE);
    // A count line is added only when the count fails to parse or differs.
    if (!count || *count != static_cast<double>(total.rows))
        said += "\r" + messages::countsDiffer(text::formatNumber(static_cast<double>(total.rows), "#,##0"),
                                              text::trim(numEE));
    return said;
}

std::optional<std::string> receiptRefusal(std::string_view amount, std::optional<std::string_view> employees,
                                          const GrandTotal& total) {
    const std::string rows = std::to_string(total.rows);
    // With no employee count given, the table's own count is used, so only the amount can differ.
    const std::string_view count = employees ? *employees : std::string_view(rows);
    if (receiptAgrees(amount, count, total)) return std::nullopt;
    return std::string(messages::kNotEqual) + "\r" + receiptDifference(amount, count, total);
}

Reconciliation reconcile(std::string_view sbrAmount, std::string_view reconAmount, bool collectionFee) {
    const std::optional<text::Money> sbr = text::parseMoney(sbrAmount);
    if (!sbr) return {Reconciliation::Error::SBRAmount, {}};
    const std::optional<text::Money> recon = text::parseMoney(reconAmount);
    if (!recon) return {Reconciliation::Error::ReconAmount, {}};
    // A collection fee adds the reconciling amount, otherwise it is subtracted: 1000.00 with 50.00
    // gives 1050.00 or 950.00.
    return {Reconciliation::Error::None, collectionFee ? *sbr + *recon : *sbr - *recon};
}

}  // namespace tav::diskette
