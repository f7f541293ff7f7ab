#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace tav::cli {

// kortav check [--month MMYYYY] [--json]: the check Generation runs before the receipt. Every
// value the diskette writer would refuse and every warning, one a line. Done (0) when nothing
// would be refused, warnings or not; Refused (1) with the list otherwise.
Exit checkCommand(const Environment& env, const std::vector<std::string>& words);

extern const char* const kCheckHelp;

}  // namespace tav::cli
