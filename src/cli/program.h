#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cleanup.h"
#include "platform/folders.h"

// How kortav starts, in every build of it: the options before a command, the folders they give,
// and the kept copies of the loan table. The program with its windows (main.cpp) and the one
// without (batch_main.cpp, for a build that has no Qt) differ only in what follows.
namespace tav::cli {

// What this build of kortav has besides the batch commands.
enum class Build { WithWindows, BatchOnly };

struct ProgramArguments {
    Build build = Build::WithWindows;
    platform::Folders folders;
    bool startupProbe = false;
    bool listKeptTables = false;
    std::filesystem::path restoreTable;
    std::filesystem::path passwordFile;
    std::vector<std::string> command;  // a batch command and its arguments
    platform::StartRefusal refusal;    // what stops the program before it starts
    bool window = false;               // the run would have opened the login window
};

// Reads the options and makes the folders they name. Returns the exit code when the program is
// to stop at once (help, version, wrong usage, a folder refused: said on standard output or
// error), -1 when it goes on.
int parseProgramArguments(int argc, char** argv, Build build, ProgramArguments& out);

// What needs no window and no batch command: --kept-tables and --restore-table, and
// --password-file given without a command. Returns the exit code, or -1 when the arguments ask
// for none of these (the login window).
int runWithoutWindow(const ProgramArguments& args);

}  // namespace tav::cli
