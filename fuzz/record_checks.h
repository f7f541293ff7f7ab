#pragma once

#include <optional>
#include <string>
#include <string_view>

// What must hold for any bytes at all, shared by the libFuzzer target and the test that replays
// the inputs once found to fail. Each returns what did not hold, or nullopt.
namespace tav::fuzz {

// The record parsers on one line: each reads it exactly or refuses it; what they read
// validates, and formats back to the same positions.
std::optional<std::string> checkRecordLine(std::string_view line);

// The line reader on a file of `bytes`, repeated past the size of its buffer so lines and line
// ends fall across reads: the same lines, line numbers and stray data as a plain split.
std::optional<std::string> checkLineReader(std::string_view bytes);

// The reader of the month's files on a file of `bytes`, under each set of rules the program reads
// by: it hands out rows that validate, with rising line numbers, or refuses with a message that
// ends in the line it names (one the file has); nothing else escapes it; a file read whole under
// Restore Backup's rules ends in a trailer that agrees with its rows.
std::optional<std::string> checkLoanFile(std::string_view bytes);

}  // namespace tav::fuzz
