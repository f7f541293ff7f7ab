#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace tav::cli {

// kortav import FILE: Copy Billing Records. kortav restore FILE: Restore Backup (FILE a path, or
// a name in the program folder's BACKUP). The same checks, kept copy and messages as the screens.
Exit importCommand(const Environment& env, const std::vector<std::string>& words);
Exit restoreCommand(const Environment& env, const std::vector<std::string>& words);

// kortav totals [--json]: the File Update summary.
Exit totalsCommand(const Environment& env, const std::vector<std::string>& words);

extern const char* const kImportHelp;
extern const char* const kRestoreHelp;
extern const char* const kTotalsHelp;

}  // namespace tav::cli
