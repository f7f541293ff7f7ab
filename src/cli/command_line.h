#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/report.h"
#include "platform/folders.h"

namespace tav::platform {
class Clock;
}

// The batch command line: the month's steps without a window, each a thin front on the work
// functions the screens call, so it refuses what they refuse with their messages.
namespace tav::cli {

// Writes a report as a PDF; throws std::exception with the reason. The Qt layer provides it.
using PdfExport = std::function<void(const forms::ReportDocument&, const std::filesystem::path&)>;

struct Environment {
    platform::Folders folders;
    std::filesystem::path passwordFile;  // empty: the user name and password come from the terminal
    PdfExport exportPdf;
    const platform::Clock* clock = nullptr;
};

// True for the name of a command ("import", "describe", ...).
bool isCommand(std::string_view word);

// The commands and what each does, for the program's --help.
extern const char* const kCommandsHelp;

// Runs `words` (the command and its arguments): 0 done, 1 refused (the message on standard
// error), 2 wrong usage.
int run(const Environment& env, const std::vector<std::string>& words);

}  // namespace tav::cli
