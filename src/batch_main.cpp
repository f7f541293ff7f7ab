// kortav without its windows: the batch commands alone, for a build that has no Qt (the Windows
// build made on Linux). The two commands that paint a PDF say they need the full program.
#include <filesystem>
#include <stdexcept>

#include "cli/command_line.h"
#include "cli/program.h"
#include "platform/cleanup.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
    tav::cli::ProgramArguments args;
    if (int code = tav::cli::parseProgramArguments(argc, argv, tav::cli::Build::BatchOnly, args); code >= 0)
        return code;
    // Held for the whole run, as by the program with windows.
    const tav::platform::ProgramFolderLock programFolder = tav::cli::holdProgramFolderForBatch(args);
    if (args.command.empty()) return tav::cli::runWithoutWindow(args);
    tav::platform::SystemClock clock;
    auto noPdf = [](const tav::forms::ReportDocument&, const std::filesystem::path&) {
        throw std::runtime_error("this kortav has no PDF export; use the program built with Qt");
    };
    return tav::cli::run({args.folders, args.passwordFile, noPdf, &clock}, args.command);
}
