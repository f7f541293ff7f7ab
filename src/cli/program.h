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
    // The window asks before it makes the program folder named, which is not there.
    platform::FolderPlan plan;
    platform::FolderDecision askFolder;

    // Neither a command nor a run without the window: the login window is what was asked for.
    bool asksForWindow() const {
        return command.empty() && !listKeptTables && restoreTable.empty() && passwordFile.empty();
    }
};

// Reads the options and makes the folders they name; a missing program folder that was named is
// left for the window to ask about when `canAsk` (there is a screen to ask on). Returns the exit
// code when the program is to stop at once (help, version, wrong usage, a folder refused: said
// on standard output or error), -1 when it goes on.
int parseProgramArguments(int argc, char** argv, Build build, ProgramArguments& out, bool canAsk = false);

// The program folder held for a run without the window (see holdProgramFolder); a wait for
// another copy is said on standard error, the database's wait too.
platform::ProgramFolderLock holdProgramFolderForBatch(const ProgramArguments& args);

// A run with neither a command nor the window: --kept-tables, --restore-table, or --password-file
// given without a command (wrong usage). Returns the exit code.
int runWithoutWindow(const ProgramArguments& args);

}  // namespace tav::cli
