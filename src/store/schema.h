#pragma once

#include <filesystem>
#include <string>

#include "store/database.h"
#include "store/loan_columns.h"

namespace tav::store {

inline constexpr const char* kDatabaseFileName = "tavdata.db";

// The columns of tavtrndat in their order, for statements that copy whole rows.
inline const std::string kLoanColumns = loanColumnList();

// The index on korno: a bulk load drops it and builds it again once, by sorting, which is faster
// than keeping it up row by row when the rows come in no order.
inline constexpr const char* kCreateKornoIndex =
    "CREATE INDEX IF NOT EXISTS tavtrndat_korno ON tavtrndat (korno)";
inline constexpr const char* kDropKornoIndex = "DROP INDEX IF EXISTS tavtrndat_korno";

// Opens tavdata.db in the program folder, creating the file and its two tables when missing.
// Throws DbError.
Database openLoanDatabase(const std::filesystem::path& programFolder);

// The same for a loan database at `file`.
Database openLoanFile(const std::filesystem::path& file);

// Creates the tables, the korno index and the kept totals where missing, inside the caller's
// transaction.
void createLoanSchema(Database& db);

}  // namespace tav::store
