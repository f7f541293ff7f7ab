#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "forms/report.h"
#include "records/loan_comparison.h"
#include "records/loan_file_reader.h"
#include "store/database.h"
#include "text/money.h"

namespace tav::shell {
struct Context;
}

// Changes Since Last File: the loan table against a diskette file sent before, compared as
// `kortav diff` compares two files (records::compareLoans).
namespace tav::reports {

struct TableChanges {
    records::LoanFile file;  // the older side, as the program reads it
    records::LoanComparison diff;
    std::int64_t tableRows = 0;  // the table's side, as the writer would carry it
    text::Money tablePenalty;
    text::Money tableAmountPaid;
    std::set<std::string> newMembers;   // KOR numbers in the table only
    std::set<std::string> goneMembers;  // KOR numbers in the file only

    text::Money tableTotal() const { return tablePenalty + tableAmountPaid; }
};

// The newest diskette file in `backup`: the ".txt" file (in any case) changed last, the greater
// name on a tie; nullopt when there is none or the folder cannot be read.
std::optional<std::filesystem::path> newestDisketteFile(const std::filesystem::path& backup);

// Reads `file` as the program reads it, and the loan table as the diskette writer reads it, and
// compares them. Throws records::LoanFileRefused, std::runtime_error, store::DbError.
TableChanges compareTableWith(store::Database& db, const std::filesystem::path& file);

// One line a new or gone loan's amounts, one a changed field: change, kor, name, loan, field,
// old, new, difference (new less old, for an amount).
forms::ReportData changesRows(const TableChanges& changes);

// The report, with the file, the counts and both sides' totals.
forms::ReportDocument changesReport(const TableChanges& changes, std::string_view erName,
                                    std::string_view erNum, std::string_view applicMonth);

// The Changes Since Last File option: against the newest file in BACKUP, or one the clerk picks.
void printChangesSinceLastFile(shell::Context& context);

}  // namespace tav::reports
