#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "records/trailer_record.h"

namespace tav::diskette {

// The trailer of the diskette file of this name in `folder` (the name compared without regard to
// case): its record count and totals. nullopt when there is no such file, or it does not read
// whole as a file the program wrote (every line read, ending in a trailer that agrees with its rows).
std::optional<records::TrailerRecord> disketteTrailer(const std::filesystem::path& folder,
                                                      const std::string& fileName);

}  // namespace tav::diskette
