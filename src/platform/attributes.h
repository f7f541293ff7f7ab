#pragma once

#include <filesystem>

namespace tav::platform {

// POSIX has no hidden attribute: there hidden means readable by the owner only. Windows keeps
// the attribute itself (and the file's security descriptor says who may read it).
enum class FileAttribute { Hidden, Plain };

// POSIX: Hidden = 0600, Plain = 0644. Windows: the hidden attribute set or cleared, and Hidden
// gives a file of this user's the owner-only security descriptor. Plain also clears any
// read-only state. A link is refused (ELOOP), never followed. Throws
// std::filesystem::filesystem_error on failure.
void setAttributes(const std::filesystem::path& file, FileAttribute attribute);

// True for a regular file (not a link to one) whose mode is exactly 0600 (Windows: that has the
// hidden attribute).
bool isHidden(const std::filesystem::path& file);

}  // namespace tav::platform
