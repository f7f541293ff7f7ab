#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"

namespace tav::cli {

// kortav diff OLD NEW [--mask]: two billing or diskette files compared by member and loan (KOR
// number, loan type and loan date; a member's loans of the same type and date are paired in
// their order in the file): loans new, gone and changed with each field's old and new value,
// then the totals of each. Done (0) when they hold the same loans, Refused (1) when they differ
// or a file cannot be read.
Exit diffCommand(const std::vector<std::string>& words);

extern const char* const kDiffHelp;

}  // namespace tav::cli
