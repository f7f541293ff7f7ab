#pragma once

#include <filesystem>

#include "store/database.h"

namespace tav::store {

inline constexpr const char* kDatabaseFileName = "tavdata.db";

// Opens tavdata.db in the program folder, creating the file and its two tables when missing.
// Throws DbError.
Database openLoanDatabase(const std::filesystem::path& programFolder);

}  // namespace tav::store
