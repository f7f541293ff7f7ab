#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/login_screen.h"
#include "app/menu_navigation.h"
#include "app/start_folders.h"
#include "billing/kept_tables.h"
#include "cli/command_line.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/waiting.h"
#include "qt/qt_ui.h"
#include "qt/report_painter.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "store/schema.h"
#include "store/session.h"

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
    "                         only its owner can read (otherwise the terminal asks)\n"
    "  --startup-probe        print the time the login window was shown, then quit\n"
    "                         (used by bench/startup.sh)\n"
    "  --help                 show this text and where the files are\n"
    "  --version              show the version\n"
    "\n"
    "Without --program-folder the program folder is program-folder in the settings file, else\n"
    "$XDG_DATA_HOME/kortav (~/.local/share/kortav), made readable by you only, and pass.txt (the\n"
    "users) is read from it. The diskette folder is --diskette-folder, else diskette-folder in\n"
    "the settings file, else A in the program folder. The settings file is\n"
    "$XDG_CONFIG_HOME/kortav/kortav.conf (~/.config/kortav/kortav.conf), lines of \"key = value\";\n"
    "options on the command line win over it. See man kortav.\n"
    "\n";

// Where each file is for this user, with these options.
void printWhere(const tav::platform::FolderPlan& plan) {
    const auto& f = plan.folders;
    std::error_code ec;
    std::printf("With these options:\n");
    std::printf("  settings file    %s%s\n", plan.settings.c_str(),
                fs::exists(plan.settings, ec) ? "" : " (not there)");
    std::printf("  program folder   %s\n", f.program.c_str());
    std::printf("  pass.txt         %s\n", (f.working / "pass.txt").c_str());
    std::printf("  empdet.txt       %s\n", (f.program / "empdet.txt").c_str());
    std::printf("  tavdata.db       %s\n", (f.program / "tavdata.db").c_str());
    std::printf("  kept tables      %s\n", (f.program / "BACKUP").c_str());
    std::printf("  diskette folder  %s\n", f.diskette.c_str());
    std::printf("\n");
}

struct Arguments {
    tav::platform::Folders folders;
    bool startupProbe = false;
    bool listKeptTables = false;
    fs::path restoreTable;
    fs::path passwordFile;
    std::vector<std::string> command;     // a batch command and its arguments
    tav::platform::StartRefusal refusal;  // what stops the program before it starts
    bool window = false;                  // the run would have opened the login window
    // The window asks before it makes the program folder named, which is not there.
    tav::platform::FolderPlan plan;
    tav::platform::FolderDecision askFolder;
};

// The system information tools this platform may have, in order of preference. The first one
// found is entered in the registry stand-in where the About box looks for it.
void registerSystemInfoTool(tav::platform::Registry& registry) {
    for (const char* tool : {"hardinfo", "gnome-system-monitor", "mate-system-monitor", "ksysguard",
                             "xfce4-taskmanager", "lxtask"}) {
        if (auto path = tav::platform::findOnPath(tool)) {
            registry.setString(tav::platform::RegRoot::LocalMachine,
                               "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path->string());
            return;
        }
    }
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether a message box could be answered: without a screen Qt would abort, and on the offscreen
// platform nobody could answer it.
bool canShowWindow() {
    if (isSet("QT_QPA_PLATFORM")) {
        const std::string platform = std::getenv("QT_QPA_PLATFORM");
        return platform.rfind("offscreen", 0) != 0 && platform.rfind("minimal", 0) != 0;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// Returns an exit code when the program should stop at once (help, version, bad usage).
int parseArguments(int argc, char** argv, Arguments& out) {
    fs::path program, diskette;
    bool help = false;
    bool createFolder = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](fs::path& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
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
        } else if (tav::cli::isCommand(arg)) {
            out.command.assign(argv + i, argv + argc);
            break;
        } else if (arg == "--startup-probe") {
            out.startupProbe = true;
        } else {
            std::fprintf(stderr, "kortav: unknown argument \"%s\"\n\n%s", arg.c_str(), kUsage);
            return 2;
        }
        continue;
    }
    if (out.command.empty() && argc > 1 &&
        (std::strcmp(argv[argc - 1], "--program-folder") == 0 ||
         std::strcmp(argv[argc - 1], "--diskette-folder") == 0 ||
         std::strcmp(argv[argc - 1], "--restore-table") == 0 ||
         std::strcmp(argv[argc - 1], "--password-file") == 0)) {
        std::fprintf(stderr, "kortav: %s needs a folder\n", argv[argc - 1]);
        return 2;
    }
    const tav::platform::FolderPlan plan = tav::platform::planFolders(
        {program, diskette}, tav::platform::UserEnvironment::ofProcess(), fs::current_path());
    if (help) std::fputs(kUsage, stdout);
    out.refusal = tav::platform::planRefusal(plan);
    if (help && out.refusal.empty()) {
        printWhere(plan);
        std::fputs(tav::cli::kCommandsHelp, stdout);
        return 0;
    }
    const bool window = !help && out.command.empty() && !out.listKeptTables && out.restoreTable.empty() &&
                        out.passwordFile.empty();
    const tav::platform::FolderDecision decision = tav::platform::decideFolders(plan, createFolder);
    if (out.refusal.empty() && decision.ask && window && canShowWindow()) {
        out.plan = plan;
        out.askFolder = decision;
        out.folders = plan.folders;
        return -1;
    }
    if (out.refusal.empty()) out.refusal = tav::platform::makeFoldersWithoutAsking(plan, decision);
    if (!out.refusal.empty()) {
        std::fprintf(stderr, "%s\n", out.refusal.line.c_str());
        out.window = window && !out.refusal.message.empty();
        return 1;
    }
    out.folders = plan.folders;
    return -1;
}

// The name, menu entry and icon every window of the program carries: the icon theme's, which the
// package installs, or the same picture from the program's resources when run from the build.
void nameTheProgram() {
    QApplication::setApplicationName("KOR TAV");
    QApplication::setApplicationVersion(TAV_VERSION);
    QGuiApplication::setDesktopFileName("kortav");
    QIcon own;
    for (const char* size : {"48", "128"}) own.addFile(QString(":/icons/kortav-%1.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme("kortav", own));
}

// A clerk who started the program from the menu never sees standard error, so what stops it is
// shown in a message box too, when there is a screen.
int showRefusal(const tav::platform::StartRefusal& refusal, int& argc, char** argv) {
    if (!canShowWindow()) return 1;
    QApplication application(argc, argv);
    nameTheProgram();
    tav::qt::QtUi ui;
    ui.msgBox(refusal.message, tav::forms::Buttons::OK, tav::forms::Icon::Critical);
    return 1;
}

// The kept copies of the loan table, and putting one back, from the command line: the undo of
// a wrong file imported by mistake.
int runKeptTables(const Arguments& args) {
    const fs::path folder = tav::billing::keptTablesFolder(args.folders.program);
    if (args.listKeptTables) {
        for (const fs::path& copy : tav::billing::listKeptTables(folder))
            std::printf("%s\n", copy.filename().c_str());
        return 0;
    }
    try {
        tav::store::Database db = tav::store::openLoanDatabase(args.folders.program);
        const tav::platform::DateTime now = tav::platform::SystemClock().now();
        // No login of the program's precedes this: the history names the system account.
        const tav::billing::ImportResult result = tav::billing::restoreKeptTable(
            db, args.restoreTable, {folder, now}, {tav::platform::systemAccountName(), {}, now});
        if (result.kind != tav::billing::ImportResult::Kind::Done) {
            std::fprintf(stderr, "kortav: %s\n", result.message.c_str());
            return 1;
        }
        std::printf("The loan table holds the %ld rows of %s.\n", result.rows, args.restoreTable.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kortav: %s\n", e.what());
        return 1;
    }
}

// A batch command. Reports need fonts and a paint device but never a window, so the offscreen
// platform serves a run without a display.
int runCommand(const Arguments& args, int& argc, char** argv) {
    std::unique_ptr<QGuiApplication> gui;
    tav::platform::SystemClock clock;
    auto exportPdf = [&](const tav::forms::ReportDocument& document, const fs::path& path) {
        if (!gui) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // A batch run's standard error carries its refusals; Qt's notes about the desktop
            // session it lacks would only bury them.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    std::fprintf(stderr, "%s\n", qPrintable(text));
            });
            gui = std::make_unique<QGuiApplication>(argc, argv);
        }
        tav::qt::exportReportPdf(document, QString::fromStdString(path.string()));
    };
    return tav::cli::run({args.folders, args.passwordFile, exportPdf, &clock}, args.command);
}

// The process's notice of a wait for another copy, for as long as what it tells lives.
class NoticeForTheRun {
  public:
    explicit NoticeForTheRun(const tav::platform::WaitNotice& notice) {
        tav::platform::setOtherCopyNotice(notice);
    }
    ~NoticeForTheRun() { tav::platform::setOtherCopyNotice({}); }
    NoticeForTheRun(const NoticeForTheRun&) = delete;
    NoticeForTheRun& operator=(const NoticeForTheRun&) = delete;
};

// The login window and what follows, after the question about a missing program folder.
int runWindow(const Arguments& args, int& argc, char** argv) {
    QApplication application(argc, argv);
    nameTheProgram();
    if (args.askFolder.ask) {
        tav::qt::QtUi asker;
        const tav::platform::StartRefusal refusal =
            tav::app::makeFoldersAsking(asker, args.plan, args.askFolder);
        if (!refusal.empty()) {
            std::fprintf(stderr, "%s\n", refusal.line.c_str());
            if (!refusal.message.empty())
                asker.msgBox(refusal.message, tav::forms::Buttons::OK, tav::forms::Icon::Critical);
            return 1;
        }
    }
    tav::store::Session session;
    session.folders = args.folders;
    tav::platform::SystemClock clock;
    tav::platform::Registry registry;
    registerSystemInfoTool(registry);
    tav::shell::Screens screens;
    tav::qt::QtUi ui([&screens] { screens.collectGarbage(); });
    // A wait for another copy is said on standard error too, for whoever started it from a terminal.
    const tav::platform::WaitNotice waiting = [&ui] {
        tav::platform::sayWaitingOnStandardError();
        ui.busyUntilIdle();
    };
    const NoticeForTheRun noticeForTheRun(waiting);
    // Held for the whole run: the first copy in a program folder removes what a killed run left,
    // and a copy replacing the loan database by a new file knows no other copy has it open.
    const tav::platform::ProgramFolderLock programFolder =
        tav::platform::holdProgramFolder(args.folders, nullptr, waiting);
    tav::app::MenuNavigation navigation;
    tav::shell::Context context{ui, session, clock, registry, screens, navigation};
    screens.bind(context);
    navigation.bind(context);

    if (args.startupProbe) {
        QTimer::singleShot(0, [] {
            auto since = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n", static_cast<long long>(
                                      std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return ui.run(screens.get<tav::app::LoginScreen>());
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (int code = parseArguments(argc, argv, args); code >= 0) {
        if (args.window) return showRefusal(args.refusal, argc, argv);
        return code;
    }
    if (args.command.empty() && !args.listKeptTables && args.restoreTable.empty() &&
        args.passwordFile.empty())
        return runWindow(args, argc, argv);
    const tav::platform::WaitNotice waiting = tav::platform::sayWaitingOnStandardError;
    tav::platform::setOtherCopyNotice(waiting);
    const tav::platform::ProgramFolderLock programFolder =
        tav::platform::holdProgramFolder(args.folders, nullptr, waiting);
    if (!args.command.empty()) return runCommand(args, argc, argv);
    if (!args.passwordFile.empty()) {
        std::fprintf(stderr, "kortav: --password-file goes with a command\n\n%s", kUsage);
        return 2;
    }
    return runKeptTables(args);
}
