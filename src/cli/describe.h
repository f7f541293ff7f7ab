#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "records/loan_file_reader.h"

namespace tav::cli {

// kortav describe FILE [--mask] [--json]: a billing or diskette file printed for a person or a
// script; the database is not touched. Refused (1) when a line cannot be read or the trailer
// disagrees with the rows, after printing what was read.
Exit describeCommand(const std::vector<std::string>& words);

// One loan row's shown values, masked or not.
struct ShownRow {
    std::string kor, surname, givenname, midinit;
};
ShownRow shownRow(const records::DetailRecord& r, bool mask);

// "06-2004" from a header's two-digit year and month (years 00-29 are 20xx).
std::string headerMonth(const records::HeaderRecord& header);

extern const char* const kDescribeHelp;

}  // namespace tav::cli
