#pragma once

#include <filesystem>
#include <string_view>

namespace tav::platform {

// Writes `bytes` to a temporary file beside `target`, syncs it and renames it over `target`, so
// a crash leaves either the old file or the new one, never half of one. An existing target
// keeps its permissions; a new one is created 0644. On failure the temporary file is removed,
// the old target is untouched and std::runtime_error is thrown with the OS error text.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tav::platform
