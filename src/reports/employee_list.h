#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "forms/report.h"
#include "text/dates.h"
#include "text/money.h"

namespace tav::store {
class Database;
}
namespace tav::shell {
struct Context;
}

namespace tav::reports {

// Every loan row, as the detailed listing prints it, and the sum its footer shows.
struct EmployeeListing {
    // krno, empeename, loantype, dategranted, lnamt, penamt, pdamt, remarks; in KOR-number order,
    // the amounts as the listing shows them (12,345.60).
    forms::ReportData rows;
    text::Money total;  // penalty plus amount paid over all rows
};

// Every row read now. Throws store::DbError.
EmployeeListing employeeListing(store::Database& db);
// The same listing with its rows read a page at a time, as its pages are laid out, through `db`,
// which the listing keeps: the number of rows and the total come from the kept totals, so
// nothing is read row by row before the first page. Throws store::DbError.
EmployeeListing pagedEmployeeListing(store::Database db);

// The four heading lines: employer, program, employer number and billing month, their columns
// kept by blanks as the listing has always printed them.
std::string employeeListTitle(std::string_view erName, std::string_view erNum, std::string_view applicMonth,
                              const text::Date& today);

// The listing's report, filled with its title and rows. Every page's footer carries "Page N of M"
// and, when they are given, the employer number and the billing month, so a loose page says whose
// it is; the title's heading lines stay on the first page.
forms::ReportDocument employeeListReport(std::string title, EmployeeListing listing,
                                         std::string_view erNum = {}, std::string_view applicMonth = {});

// The footer's "EMPLOYER NO : 12-3456789-7    BILLING MONTH : 06-2005".
std::string employeeListOwner(std::string_view erNum, std::string_view applicMonth);

// The listing of the month, ready to preview, print or export, or why there is none.
struct EmployeeList {
    enum class Kind {
        Ready,   // document holds the report
        Empty,   // the loan table has no rows: message is messages::kNothingToPrint
        Failed,  // the database failed: message is messages::kPrintError, CR and the reason
    };
    Kind kind = Kind::Failed;
    forms::ReportDocument document;
    std::size_t rows = 0;  // loan rows listed
    std::string message;
};

// The Employee File listing of the loan table in the program folder for the employer and month,
// headed with `today`; the database is read and closed before it returns. Never throws.
EmployeeList employeeList(const std::filesystem::path& programFolder, std::string_view erName,
                          std::string_view erNum, std::string_view applicMonth, const text::Date& today);

// The Employee File option: the listing of the loan table in its preview window, or the
// message that says why there is none.
void printEmployeeList(shell::Context& context);

}  // namespace tav::reports
