#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/report.h"
#include "store/database.h"
#include "text/dates.h"

namespace tav::shell {
struct Context;
}

namespace tav::diskette {

// One finding: which member and loan, which field, its value and why it is named.
struct CheckLine {
    std::string korno;  // as stored; empty for the header and the totals
    std::string name;   // "SURNAME, GIVEN M", or "(the totals)" / "(the header)"
    std::string loan;   // loan type and loan date, "S 03/15/04"
    std::string field;  // as the writer names it: "amount paid", "amount paid total", ...
    std::string value;  // as the clerk reads it: "100,000.00"
    std::string why;

    friend bool operator==(const CheckLine&, const CheckLine&) = default;
};

struct MonthCheck {
    std::vector<CheckLine> refusals;  // what the writer would refuse: the file cannot be written
    std::vector<CheckLine> warnings;  // what the clerk should look at; the file can be written

    bool writable() const { return refusals.empty(); }
    bool clean() const { return refusals.empty() && warnings.empty(); }
};

struct CheckJob {
    std::string erNum;
    std::string erName;
    std::string applicMonth;  // MMYYYY
    text::Date today;
};

// Runs the diskette writer over the loan table without writing anything, with every value it
// would refuse listed instead of the first one thrown: each row's amounts as carried, then the
// trailer's count and sums, and the header. Beside them the warnings: a KOR number whose check
// digit is wrong (once a member), a loan date after today, a loan type a member holds twice.
// Throws store::DbError.
MonthCheck checkMonth(store::Database& db, const CheckJob& job);

// The findings as a report: refusals first, then warnings; the verdict in the title.
forms::ReportDocument checkReport(const MonthCheck& check, std::string_view erName, std::string_view erNum,
                                  std::string_view applicMonth);

// Generation's step before the receipt: a clean month goes on at once; otherwise the report is
// shown, and the month goes on only when nothing would be refused. Returns whether to go on.
bool checkBeforeReceipt(shell::Context& context);

}  // namespace tav::diskette
