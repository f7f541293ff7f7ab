#pragma once

#include <string>

#include "cli/arguments.h"
#include "platform/clock.h"
#include "store/database.h"
#include "store/session.h"

namespace tav::cli {

// The applicable month MMYYYY of --month, refused as the month prompt refuses it.
std::string applicableMonth(const Arguments& args);
std::string applicableMonth(const std::string& typed);

// The month given to the run as the prompt gives it: applicMonth, and the year and month on
// the diskette file name.
void setMonth(store::Session& session, const std::string& month);

// The receipt as the generation screen takes it: SBR/TR number (at most 8 characters, upper
// case), date (mmddyyyy, not after today; kept as MM/DD/YYYY), amount, and the reconciling
// amount with its kind. Refused with the screen's messages.
struct Receipt {
    std::string sbrNumber;
    std::string date;  // MM/DD/YYYY
    std::string amount;
    std::string reconciling = "0.00";
    bool collectionFee = false;
    bool misclassified = false;
};
Receipt readReceipt(const Arguments& args, const platform::Clock& clock, bool withReconciling);

// The screen's OK: the amount must be the loan table's grand total to the cent (the number of
// employees is the table's row count, as the screen fills it). Keeps the entries in the session
// as the screen does. Throws Refused with the screen's message when they do not agree.
void reconcileReceipt(store::Database& db, const Receipt& receipt, store::Session& session);

}  // namespace tav::cli
