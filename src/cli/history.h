#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace tav::cli {

// kortav history [--month MMYYYY] [--json]: the Change History, every recorded change of the
// loan table (of one billing month), oldest first, one field a line.
Exit historyCommand(const Environment& env, const std::vector<std::string>& words);

extern const char* const kHistoryHelp;

}  // namespace tav::cli
