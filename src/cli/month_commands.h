#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace tav::cli {

// kortav generate: the receipt reconciled as the generation screen reconciles it, then the
// diskette file written with its copies (program folder, BACKUP, diskette folder).
Exit generateCommand(const Environment& env, const std::vector<std::string>& words);

// kortav listing: the detailed employee loan listing to PDF.
Exit listingCommand(const Environment& env, const std::vector<std::string>& words);

// kortav transmittal: the Transmittal List to PDF, recorded in transreptbl as the screen records
// it; a reprint for the same SBR/TR number prints the stored values.
Exit transmittalCommand(const Environment& env, const std::vector<std::string>& words);

extern const char* const kGenerateHelp;
extern const char* const kListingHelp;
extern const char* const kTransmittalHelp;

}  // namespace tav::cli
