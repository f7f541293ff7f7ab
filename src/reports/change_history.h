#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/report.h"
#include "store/history.h"

namespace tav::shell {
struct Context;
}

// The Change History: every recorded change of the loan table as the report and
// `kortav history` show it.
namespace tav::reports {

// One entry in the clerk's words: "Updated", "Amount Paid", amounts as "1,234.50", the KOR
// number printed "01-0203040-5".
struct ChangeLine {
    std::string when;  // "2026-12-07 10:15:00"
    std::string user;
    std::string month;   // "06-2005"; empty when none
    std::string action;  // "Added", "Updated", "Deleted", "Imported", "Restored", "Generated"
    std::string kor;     // printed; empty for a change of the whole table
    std::string name;
    std::string loan;   // loan type and loan date, "S 03/15/04"
    std::string field;  // "Amount Paid", "Rows", ...
    std::string before;
    std::string after;
};

ChangeLine changeLine(const store::HistoryEntry& entry);

// The entries of `month` (MMYYYY; all when nullopt) as the report's rows: when, user, action,
// kor, name, loan, field, before, after. Throws store::DbError.
forms::ReportData changeHistoryRows(store::Database& db, const std::optional<std::string>& month);

// The report, with the employer and the month in its title and on every page's footer.
forms::ReportDocument changeHistoryReport(forms::ReportData rows, std::string_view erName,
                                          std::string_view erNum, std::string_view applicMonth);

// The Change History option: the month's changes in the preview window, or why there are none.
void printChangeHistory(shell::Context& context);

}  // namespace tav::reports
