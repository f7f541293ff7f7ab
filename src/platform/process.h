#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tav::platform {

// Starts `program` with no arguments in its own session and does not wait for it; it is reaped
// when it ends, so it never lingers as a zombie. False when it cannot be started.
bool startProgram(const std::filesystem::path& program);

// The first executable regular file called `name` in the folders of PATH. Only a bare name is
// searched; empty PATH entries are skipped rather than taken as the current folder.
std::optional<std::filesystem::path> findOnPath(std::string_view name);

}  // namespace tav::platform
