#pragma once

#include <filesystem>
#include <string_view>

namespace tav::platform {

// Writes `bytes` to a temporary file beside `target`, syncs it and renames it over `target`, so
// a crash leaves either the old file or the new one, never half of one. An existing target
// keeps its permissions; a new one gets `newFileMode` (0600 for a file only its owner may read).
// The temporary file is created 0600 and given its mode before the first byte is written, and
// the rename replaces a symlink standing at `target` rather than writing through it. On failure
// the temporary file is removed, the old target is untouched and std::runtime_error is thrown
// with the OS error text.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         unsigned newFileMode = 0644);

}  // namespace tav::platform
