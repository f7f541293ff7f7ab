/*
 * Builds the SQL text for tavtrndat from kLoanTable, so column names and types are spelled in one
 * place. The argument-free list covers every column in table order.
 */
#include "store/loan_columns.h"

namespace tav::store {

std::string loanColumnList(std::span<const LoanColumn> columns) {
    std::string out;
    for (LoanColumn c : columns) {
        if (!out.empty()) out += ", ";
        out += columnName(c);
    }
    return out;
}

std::string loanColumnList() {
    std::array<LoanColumn, kLoanTable.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = kLoanTable[i].column;
    return loanColumnList(all);
}

std::string insertLoanRow(std::span<const LoanColumn> columns) {
    std::string marks;
    // There is one placeholder per column, in the same order, so parameter i binds columns[i-1].
    for (std::size_t i = 0; i < columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
    return "INSERT INTO tavtrndat (" + loanColumnList(columns) + ") VALUES (" + marks + ")";
}

std::string createLoanTable() {
    std::string out = "CREATE TABLE IF NOT EXISTS tavtrndat (";
    for (std::size_t i = 0; i < kLoanTable.size(); ++i) {
        if (i != 0) out += ", ";
        out += std::string(kLoanTable[i].name) + " " + kLoanTable[i].type;
    }
    return out + ")";
}

}  // namespace tav::store
