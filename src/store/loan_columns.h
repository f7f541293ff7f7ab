#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

// The columns of the loan table tavtrndat, declared once: the schema, the statements that
// insert or copy rows, the diskette writer's query and LoanRec name them from here.
namespace tav::store {

enum class LoanColumn {
    korno,
    surname,
    givenname,
    midinit,
    loantype,
    dategranted,
    loanamount,
    penaltyamount,
    amountpaid,
    remarks,
    dateremark,
};

struct LoanColumnDef {
    LoanColumn column;
    const char* name;
    const char* type;  // the SQLite column type
};

// In the table's order, which statements that copy whole rows rely on.
inline constexpr std::array<LoanColumnDef, 11> kLoanTable{{
    {LoanColumn::korno, "korno", "TEXT"},
    {LoanColumn::surname, "surname", "TEXT"},
    {LoanColumn::givenname, "givenname", "TEXT"},
    {LoanColumn::midinit, "midinit", "TEXT"},
    {LoanColumn::loantype, "loantype", "TEXT"},
    {LoanColumn::dategranted, "dategranted", "TEXT"},
    {LoanColumn::loanamount, "loanamount", "REAL"},
    {LoanColumn::penaltyamount, "penaltyamount", "REAL"},
    {LoanColumn::amountpaid, "amountpaid", "REAL"},
    {LoanColumn::remarks, "remarks", "TEXT"},
    {LoanColumn::dateremark, "dateremark", "TEXT"},
}};

constexpr bool loanTableInEnumOrder() {
    for (std::size_t i = 0; i < kLoanTable.size(); ++i)
        if (static_cast<std::size_t>(kLoanTable[i].column) != i) return false;
    return true;
}
static_assert(loanTableInEnumOrder(), "kLoanTable lists the columns in LoanColumn's order");

constexpr const char* columnName(LoanColumn c) { return kLoanTable[static_cast<std::size_t>(c)].name; }

// The 1-based place of `c` among `columns`, as a statement binds or reads it (a read counts
// from 0: subtract one); 0 when it is not there.
constexpr int placeOf(std::span<const LoanColumn> columns, LoanColumn c) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == c) return static_cast<int>(i) + 1;
    return 0;
}

// "korno, surname, ..." for these columns, or for all of them in the table's order.
std::string loanColumnList(std::span<const LoanColumn> columns);
std::string loanColumnList();
// "INSERT INTO tavtrndat (...) VALUES (?, ...)" binding these columns in this order.
std::string insertLoanRow(std::span<const LoanColumn> columns);
// "CREATE TABLE IF NOT EXISTS tavtrndat (...)".
std::string createLoanTable();

}  // namespace tav::store
