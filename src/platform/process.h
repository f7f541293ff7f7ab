#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav::platform {

// Starts `program` with no arguments in its own session and does not wait for it; it is reaped
// when it ends, so it never lingers as a zombie. False when it cannot be started.
bool startProgram(const std::filesystem::path& program);

// The first executable regular file called `name` in the folders of PATH. Only a bare name is
// searched; empty PATH entries are skipped rather than taken as the current folder.
std::optional<std::filesystem::path> findOnPath(std::string_view name);

// A shared library loaded for the rest of the run, for what few runs need: linked instead, it
// and what it brings would be loaded at every start. Null, with the system's words in `error`,
// when it cannot be loaded.
void* loadLibrary(const char* name, std::string& error);
// The address of `symbol` in a library loadLibrary gave, or null.
void* librarySymbol(void* library, const char* symbol);

}  // namespace tav::platform
