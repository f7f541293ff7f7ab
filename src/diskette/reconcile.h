#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/ui.h"
#include "store/database.h"
#include "text/dates.h"
#include "text/money.h"

namespace tav::diskette {

// A message box of the receipt checks, as shown.
struct Notice {
    std::string text;
    forms::Icon icon = forms::Icon::None;
    std::string title;
};

struct DateCheck {
    bool valid = false;
    std::optional<Notice> notice;  // what to tell the clerk when it is not valid
};

// The SBR/TR date as typed (mmddyyyy) or as shown once accepted (MM/DD/YYYY).
DateCheck isValidSBRDate(std::string_view text);

// The date of a text that isValidSBRDate accepts, read in either of its two forms; nullopt for
// any other text.
std::optional<text::Date> sbrDate(std::string_view text);

// Eight digits mmddyyyy shown as MM/DD/YYYY.
std::string reformatSBRDate(std::string_view digits);

// The loan table as the receipt is checked against it: penalties and payments summed to the
// cent through store::loanTotals, and every row counted.
struct GrandTotal {
    text::Money amount;
    std::int64_t rows = 0;
};
GrandTotal grandTotalOf(store::Database& db);

// Every row of the loan table, as the receipt screen shows the number of employees.
std::int64_t loanRowCount(store::Database& db);

// The receipt agrees when the amount is the grand total to the cent and the number of employees
// (a whole number, thousands separators allowed) is the row count. A text that is not a number
// never agrees.
bool receiptAgrees(std::string_view netSBRAmt, std::string_view numEE, const GrandTotal& total);

// What kNotEqual is followed by when the receipt does not agree: the rows' total, the amount
// entered, the difference and which is larger; and the two counts when they differ.
std::string receiptDifference(std::string_view netSBRAmt, std::string_view numEE, const GrandTotal& total);

// The receipt checked against the table, for the screen and the command line alike: nothing when
// it agrees, else kNotEqual and the lines of receiptDifference. The command line takes no number
// of employees; without one, only the amount is compared.
std::optional<std::string> receiptRefusal(std::string_view amount, std::optional<std::string_view> employees,
                                          const GrandTotal& total);

// The net amount of the receipt: the SBR/TR amount plus the reconciling amount for a collection
// fee, minus it otherwise. Which amount is not a number, if one is not.
struct Reconciliation {
    enum class Error { None, SBRAmount, ReconAmount };
    Error error = Error::None;
    text::Money net;
};
Reconciliation reconcile(std::string_view sbrAmount, std::string_view reconAmount, bool collectionFee);

}  // namespace tav::diskette
