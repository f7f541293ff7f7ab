#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/database.h"
#include "store/session.h"

namespace tav::billing {

// What an import did: the rows it stored, or why it stored nothing.
struct ImportResult {
    enum class Kind {
        Done,              // the table holds the file's detail lines
        EmptyFile,         // Copy Billing: the file has no first line
        EmployerMismatch,  // Copy Billing: the header names another employer
        InvalidAmounts,    // a detail line's amounts are not a number
        Failed,            // the file or the database failed; `message` says how
    };
    Kind kind = Kind::Failed;
    long rows = 0;
    std::string message;  // the text to show the clerk, exactly
};

// Replaces the loan table with the detail lines of `file`. In Copy Billing mode the first line's
// employer number must equal `registeredEr` (nullopt: nobody is registered) before anything is
// touched. The replacement runs in one transaction: unless the result is Done, the table is
// exactly as it was. Never throws.
ImportResult importLoanFile(store::Database& db, const std::filesystem::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr);

}  // namespace tav::billing
