#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "billing/import_result.h"
#include "billing/kept_tables.h"
#include "store/database.h"
#include "store/history.h"
#include "store/session.h"

namespace tav::billing {

// Replaces the loan table with the detail lines of `file`, read once. Every line must read
// exactly: two-digit record types; detail lines with digits-only amounts, not cut inside them,
// and a real loan date or none. In Copy Billing mode every header's employer number must equal
// `registeredEr` (nullopt: nobody is registered), the first line's before anything is touched.
// In Restore Backup mode the file must end in a trailer that agrees with its detail lines.
// When `keep` is given and the table holds rows, they are kept in a dated copy (see
// kept_tables.h). The replacement is all or nothing: unless the result is Done, the table is
// exactly as it was. When `db` is the only connection to the database and no other copy of the
// program runs in its folder, the rows go into a new file that takes the old one's place in one
// rename, the old file itself becoming the kept copy; otherwise into the table in one
// transaction. Either way `db` is then on the new table. Never throws.
//
// When `confirm` is given and the table held rows, it is asked once the whole file has been read
// and found sound, before anything is committed, with the rows the table held and the rows the
// file holds; false leaves the table as it was (Declined).
//
// The replacement is recorded in the history, in its own transaction, as made by `who`: the
// file, the rows and the grand total before and after. Its month is the one the file's header
// names, else `who`'s.
using ConfirmReplace = std::function<bool(std::int64_t rowsNow, long rowsInFile)>;
ImportResult importLoanFile(store::Database& db, const std::filesystem::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr,
                            const std::optional<KeptTables>& keep = std::nullopt,
                            const ConfirmReplace& confirm = {}, const store::Actor& who = {});

}  // namespace tav::billing
