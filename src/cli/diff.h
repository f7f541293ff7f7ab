#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace tav::cli {

// kortav diff OLD NEW [--mask]: two billing or diskette files, each read as the program reads
// it, compared by records::compareLoans: loans new, gone and changed with each field's old and
// new value, then the totals of each. With --table OLD the loan table, as the writer would carry
// it, is the new side (after the login). Done (0) when they hold the same loans, Refused (1) when
// they differ or a file cannot be read.
Exit diffCommand(const Environment& env, const std::vector<std::string>& words);

extern const char* const kDiffHelp;

}  // namespace tav::cli
