#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "records/trailer_record.h"

namespace tav::diskette {

// The trailer of the diskette file of this name in `folder` (the name compared without regard to
// case): its record count and totals. nullopt when there is no such file or its last line is no
// trailer the writer could have written.
std::optional<records::TrailerRecord> disketteTrailer(const std::filesystem::path& folder,
                                                      const std::string& fileName);

}  // namespace tav::diskette
