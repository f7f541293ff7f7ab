#pragma once

#include <filesystem>

namespace tav::platform {

// This system has no hidden attribute: hidden means readable by the owner only.
enum class FileAttribute { Hidden, Plain };

// Hidden = 0600, Plain = 0644 (which also clears any read-only state). A symlink is refused
// (ELOOP), never followed. Throws std::filesystem::filesystem_error on failure.
void setAttributes(const std::filesystem::path& file, FileAttribute attribute);

// True for a regular file (not a symlink to one) whose mode is exactly 0600.
bool isHidden(const std::filesystem::path& file);

}  // namespace tav::platform
