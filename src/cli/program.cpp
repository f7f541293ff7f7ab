/*
 * Reads kortav's options before a command, plans the folders they name, and runs the two jobs that
 * need neither a command nor the window: listing the kept copies of the loan table and putting one
 * back. parseProgramArguments fills a ProgramArguments and returns an exit code, or -1 when the
 * caller goes on to the window, to a batch command (holding the folder with
 * holdProgramFolderForBatch), or to runWithoutWindow.
 */
#include "cli/program.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>

#include "billing/kept_tables.h"
#include "cli/command_line.h"
#include "platform/clock.h"
#include "platform/waiting.h"
#include "store/schema.h"

namespace tav::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: kortav [--program-folder DIR] [--diskette-folder DIR] [--create-folder] [--help] [--version]\n"
    "       kortav [--program-folder DIR] --kept-tables\n"
    "       kortav [--program-folder DIR] --restore-table NAME\n"
    "       kortav [--program-folder DIR] [--diskette-folder DIR] [--password-file FILE] COMMAND ...\n"
    "\n"
    "  --program-folder DIR   where empdet.txt, tavdata.db, BACKUP and the generated files\n"
    "                         live; pass.txt is then read from the current folder\n"
    "  --diskette-folder DIR  the folder that stands for the diskette drive A:\n"
    "  --create-folder        make the program folder named by --program-folder or the settings\n"
    "                         file when it does not exist (otherwise a command refuses and the\n"
    "                         window asks first)\n"
    "  --kept-tables          list the copies of the loan table kept in BACKUP before each\n"
    "                         import or restore, oldest first, and quit\n"
    "  --restore-table NAME   put the loan table back as the kept copy NAME (a file in BACKUP,\n"
    "                         or a path) holds it, and quit; the table it replaces is kept too\n"
    "  --password-file FILE   for a COMMAND: the login as one name:password line, in a file\n"
    "                         only its owner can read (otherwise the terminal asks)\n";

constexpr const char* kStartupProbe =
    "  --startup-probe        print the time the login window was shown, then quit\n"
    "                         (used by bench/startup.sh)\n";

constexpr const char* kHelpVersion =
    "  --help                 show this text and where the files are\n"
    "  --version              show the version\n"
    "\n";

constexpr const char* kBatchOnly =
    "This kortav runs the batch commands only: it was built without Qt, so it has no windows\n"
    "and cannot make the listing's and transmittal's PDFs.\n"
    "\n";

constexpr const char* kNoWindows = "kortav: this build has no windows; give a command\n\n";

// The parts go in this order: options, the probe line for a build with windows, help and version,
// the user-folder help, then the batch-only note for a batch build.
void printUsage(std::FILE* to, Build build) {
    std::fputs(kUsage, to);
    if (build == Build::WithWindows) std::fputs(kStartupProbe, to);
    std::fputs(kHelpVersion, to);
    std::fputs(platform::kUserFoldersHelp, to);
    std::fputs("\n", to);
    if (build == Build::BatchOnly) std::fputs(kBatchOnly, to);
}

// Where each file is for this user, with these options.
void printWhere(const platform::FolderPlan& plan) {
    const auto& f = plan.folders;
    // Because the error code is passed in, a settings file whose existence cannot be checked is
    // reported as not there and nothing is thrown.
    std::error_code ec;
    std::printf("With these options:\n");
    std::printf("  settings file    %s%s\n", plan.settings.string().c_str(),
                fs::exists(plan.settings, ec) ? "" : " (not there)");
    std::printf("  program folder   %s\n", f.program.string().c_str());
    std::printf("  pass.txt         %s\n", (f.working / "pass.txt").string().c_str());
    std::printf("  empdet.txt       %s\n", (f.program / "empdet.txt").string().c_str());
    std::printf("  tavdata.db       %s\n", (f.program / "tavdata.db").string().c_str());
    std::printf("  kept tables      %s\n", (f.program / "BACKUP").string().c_str());
    std::printf("  diskette folder  %s\n", f.diskette.string().c_str());
    std::printf("\n");
}

}  // namespace

int parseProgramArguments(int argc, char** argv, Build build, ProgramArguments& out, bool canAsk) {
    out.build = build;
    fs::path program, diskette;
    bool help = false;
    bool createFolder = false;
    // Options are read in any order until the first command word; that word and every word after
    // it, options included, go to out.command untouched.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next word as the option's value; at the end of argv it takes nothing and
        // returns false, and the loop breaks so the check after it can report the option.
        auto value = [&](fs::path& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            // --version prints and quits at once, so words after it are never read, and a --help
            // before it prints nothing.
            std::printf("kortav %s\n", TAV_VERSION);
            return 0;
        } else if (arg == "--program-folder") {
            if (!value(program)) break;
        } else if (arg == "--diskette-folder") {
            if (!value(diskette)) break;
        } else if (arg == "--create-folder") {
            createFolder = true;
        } else if (arg == "--kept-tables") {
            out.listKeptTables = true;
        } else if (arg == "--restore-table") {
            if (!value(out.restoreTable)) break;
        } else if (arg == "--password-file") {
            if (!value(out.passwordFile)) break;
        } else if (isCommand(arg)) {
            out.command.assign(argv + i, argv + argc);
            break;
        } else if (arg == "--startup-probe" && build == Build::WithWindows) {
            out.startupProbe = true;
        } else {
            std::fprintf(stderr, "kortav: unknown argument \"%s\"\n\n", arg.c_str());
            printUsage(stderr, build);
            return 2;
        }
    }
    // A value option left last without its value, e.g. "kortav --diskette-folder", exits with 2.
    // The check is skipped once a command was found, because the last word then belongs to the
    // command.
    if (out.command.empty() && argc > 1 &&
        (std::strcmp(argv[argc - 1], "--program-folder") == 0 ||
         std::strcmp(argv[argc - 1], "--diskette-folder") == 0 ||
         std::strcmp(argv[argc - 1], "--restore-table") == 0 ||
         std::strcmp(argv[argc - 1], "--password-file") == 0)) {
        std::fprintf(stderr, "kortav: %s needs a folder\n", argv[argc - 1]);
        return 2;
    }
    // The folders are planned before help is answered, so that --help can show where each file is.
    const platform::FolderPlan plan =
        platform::planFolders({program, diskette}, platform::UserEnvironment::ofProcess(), fs::current_path());
    if (help) printUsage(stdout, build);
    out.refusal = platform::planRefusal(plan);
    // With --help the usage is always printed, but the file locations and command help only when
    // there is no refusal; otherwise help runs on to the refusal report below and exits 1.
    if (help && out.refusal.empty()) {
        printWhere(plan);
        std::fputs(kCommandsHelp, stdout);
        return 0;
    }
    // A --help run never counts as a window run, so a batch build answers --help instead of
    // refusing for lack of windows.
    const bool window = !help && out.asksForWindow();
    if (window && build == Build::BatchOnly) {
        std::fputs(kNoWindows, stderr);
        printUsage(stderr, build);
        return 2;
    }
    const platform::FolderDecision decision = platform::decideFolders(plan, createFolder);
    // Only a window run with a screen leaves the question to the window: the plan and decision are
    // handed over and -1 returned, with the folder not yet made.
    if (out.refusal.empty() && decision.ask && window && canAsk) {
        out.plan = plan;
        out.askFolder = decision;
        out.folders = plan.folders;
        return -1;
    }
    if (out.refusal.empty()) out.refusal = platform::makeFoldersWithoutAsking(plan, decision);
    if (!out.refusal.empty()) {
        std::fprintf(stderr, "%s\n", out.refusal.line.c_str());
        // Set only when this run would have opened the window and the refusal has a message to
        // show there.
        out.window = window && !out.refusal.message.empty();
        return 1;
    }
    out.folders = plan.folders;
    return -1;
}

platform::ProgramFolderLock holdProgramFolderForBatch(const ProgramArguments& args) {
    const platform::WaitNotice waiting = platform::sayWaitingOnStandardError;
    // The same notice serves the other-copy wait and the folder hold, so both waits are reported
    // on standard error.
    platform::setOtherCopyNotice(waiting);
    return platform::holdProgramFolder(args.folders, nullptr, waiting);
}

// The kept copies of the loan table, and putting one back, from the command line: the undo of
// a wrong file imported by mistake.
int runWithoutWindow(const ProgramArguments& args) {
    // A password file reaches here only without a command, because asksForWindow is false once it
    // is set; that case, or a run with neither job, exits 2.
    if (!args.passwordFile.empty() || (!args.listKeptTables && args.restoreTable.empty())) {
        std::fputs("kortav: --password-file goes with a command\n\n", stderr);
        printUsage(stderr, args.build);
        return 2;
    }
    const fs::path folder = billing::keptTablesFolder(args.folders.program);
    // When both jobs are given, the listing wins and nothing is restored.
    if (args.listKeptTables) {
        for (const fs::path& copy : billing::listKeptTables(folder))
            std::printf("%s\n", copy.filename().string().c_str());
        return 0;
    }
    try {
        store::Database db = store::openLoanDatabase(args.folders.program);
        const platform::DateTime now = platform::SystemClock().now();
        // No login of the program's precedes this: the history names the system account.
        const billing::ImportResult result = billing::restoreKeptTable(
            db, args.restoreTable, {folder, now}, {platform::systemAccountName(), {}, now});
        if (result.kind != billing::ImportResult::Kind::Done) {
            std::fprintf(stderr, "kortav: %s\n", result.message.c_str());
            return 1;
        }
        std::printf("The loan table holds the %ld rows of %s.\n", result.rows, args.restoreTable.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kortav: %s\n", e.what());
        return 1;
    }
}

}  // namespace tav::cli
