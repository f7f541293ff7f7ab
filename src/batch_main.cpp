// kortav without its windows: the batch commands alone, for a build that has no Qt (the Windows
// build made on Linux). The two commands that paint a PDF say they need the full program.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "billing/kept_tables.h"
#include "cli/command_line.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "store/schema.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: kortav [--program-folder DIR] [--diskette-folder DIR] [--password-file FILE] COMMAND ...\n"
    "       kortav [--program-folder DIR] --kept-tables\n"
    "       kortav [--program-folder DIR] --restore-table NAME\n"
    "       kortav --help | --version\n"
    "\n"
    "This kortav runs the batch commands only; the program with its windows (and the listing and\n"
    "transmittal PDFs) is built with Qt.\n"
    "\n";

int runKeptTables(const tav::platform::Folders& folders, bool list, const fs::path& restore) {
    const fs::path folder = tav::billing::keptTablesFolder(folders.program);
    if (list) {
        for (const fs::path& copy : tav::billing::listKeptTables(folder))
            std::printf("%s\n", copy.filename().string().c_str());
        return 0;
    }
    try {
        tav::store::Database db = tav::store::openLoanDatabase(folders.program);
        const tav::billing::ImportResult result =
            tav::billing::restoreKeptTable(db, restore, {folder, tav::platform::SystemClock().now()});
        if (result.kind != tav::billing::ImportResult::Kind::Done) {
            std::fprintf(stderr, "kortav: %s\n", result.message.c_str());
            return 1;
        }
        std::printf("The loan table holds the %ld rows of %s.\n", result.rows, restore.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kortav: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path program, diskette, passwordFile, restore;
    bool list = false;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](fs::path& target) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kortav: %s needs a value\n", arg.c_str());
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(tav::cli::kCommandsHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("kortav %s\n", TAV_VERSION);
            return 0;
        } else if (arg == "--program-folder") {
            if (!value(program)) return 2;
        } else if (arg == "--diskette-folder") {
            if (!value(diskette)) return 2;
        } else if (arg == "--password-file") {
            if (!value(passwordFile)) return 2;
        } else if (arg == "--kept-tables") {
            list = true;
        } else if (arg == "--restore-table") {
            if (!value(restore)) return 2;
        } else if (tav::cli::isCommand(arg)) {
            command.assign(argv + i, argv + argc);
            break;
        } else {
            std::fprintf(stderr, "kortav: unknown argument \"%s\"\n\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (command.empty() && !list && restore.empty()) {
        std::fprintf(stderr, "kortav: this build has no windows; give a command\n\n%s", kUsage);
        return 2;
    }
    const tav::platform::FolderPlan plan = tav::platform::planFolders(
        {program, diskette}, tav::platform::UserEnvironment::ofProcess(), fs::current_path());
    tav::platform::StartRefusal refusal = tav::platform::planRefusal(plan);
    if (refusal.empty()) refusal = tav::platform::folderRefusal(plan, tav::platform::createFolders(plan));
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.line.c_str());
        return 1;
    }
    const tav::platform::ProgramFolderLock programFolder = tav::platform::holdProgramFolder(plan.folders);
    if (command.empty()) return runKeptTables(plan.folders, list, restore);
    tav::platform::SystemClock clock;
    auto noPdf = [](const tav::forms::ReportDocument&, const fs::path&) {
        throw std::runtime_error("this kortav has no PDF export; use the program built with Qt");
    };
    return tav::cli::run({plan.folders, passwordFile, noPdf, &clock}, command);
}
