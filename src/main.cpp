#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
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
#include "cli/command_line.h"
#include "cli/program.h"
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

// The name and menu entry every window of the program carries.
void nameTheProgram() {
    QApplication::setApplicationName("KOR TAV");
    QApplication::setApplicationVersion(TAV_VERSION);
    QGuiApplication::setDesktopFileName("kortav");
}

// The icon of every window: the picture the package installs in the icon theme, from the
// program's resources. Reading it loads every image plugin (Qt asks each whether it reads PNG),
// a tenth of the start-up, so the login window sets it once it is up.
void setProgramIcon() {
    QIcon own;
    for (const char* size : {"48", "128"})
        own.addPixmap(QPixmap(QString(":/icons/kortav-%1.png").arg(size), "PNG"));
    QApplication::setWindowIcon(own);
}

// A clerk who started the program from the menu never sees standard error, so what stops it is
// shown in a message box too, when there is a screen.
int showRefusal(const tav::platform::StartRefusal& refusal, int& argc, char** argv) {
    if (!canShowWindow()) return 1;
    QApplication application(argc, argv);
    nameTheProgram();
    setProgramIcon();
    tav::qt::QtUi ui;
    ui.msgBox(refusal.message, tav::forms::Buttons::OK, tav::forms::Icon::Critical);
    return 1;
}

// A batch command. Reports need fonts and a paint device but never a window, so the offscreen
// platform serves a run without a display.
int runCommand(const tav::cli::ProgramArguments& args, int& argc, char** argv) {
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
int runWindow(const tav::cli::ProgramArguments& args, int& argc, char** argv) {
    QApplication application(argc, argv);
    nameTheProgram();
    if (args.askFolder.ask) {
        setProgramIcon();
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
    // Queued after the login window is shown (and after the probe, which measures until then).
    if (!args.askFolder.ask) QTimer::singleShot(0, setProgramIcon);
    return ui.run(screens.get<tav::app::LoginScreen>());
}

}  // namespace

int main(int argc, char** argv) {
    tav::cli::ProgramArguments args;
    if (int code = tav::cli::parseProgramArguments(argc, argv, tav::cli::Build::WithWindows, args, canShowWindow());
        code >= 0) {
        if (args.window) return showRefusal(args.refusal, argc, argv);
        return code;
    }
    if (args.asksForWindow()) return runWindow(args, argc, argv);
    const tav::platform::ProgramFolderLock programFolder = tav::cli::holdProgramFolderForBatch(args);
    if (!args.command.empty()) return runCommand(args, argc, argv);
    return tav::cli::runWithoutWindow(args);
}
