#pragma once

#include <optional>
#include <string>

namespace tav::platform {

// Asks on the controlling terminal (not standard input, which a pipe may hold) and reads one
// line, without its line end; with `echo` false the typed characters are not shown. nullopt when
// the process has no terminal or the line cannot be read.
std::optional<std::string> askOnTerminal(const std::string& prompt, bool echo);

}  // namespace tav::platform
