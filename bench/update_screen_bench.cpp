// Times File Update through its real Qt window (the offscreen platform unless another is set),
// as the clerk waits for it: from the key, sent as a Qt key event to the window's widget, to the
// end of the last paint that key caused. Actions: find by KOR number, Next / Prev, and an update
// committed (from the Yes that confirms it to the painted "Update another?"), the commit with its
// sync at the database's own durability, the sync timed apart by bench/sync_timer.h.
// Usage: update_screen_bench [runs] [N ...]   (default: 25 runs; N = 100000 1000000)

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/menu_navigation.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "qt/qt_ui.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "sync_timer.h"
#include "update_common.h"
#include "update/file_update.h"

namespace fs = std::filesystem;
using namespace tav;
using bench::Clock;
using bench::maximum;
using bench::median;
using bench::ms;
using bench::validKor;

namespace {

// Notes when each paint ends, and which window it painted: the end of a key's wait is the end of
// the last paint it caused.
class BenchApp : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = event->type() == QEvent::Paint && receiver->isWidgetType();
        QWidget* window = paint ? static_cast<QWidget*>(receiver)->window() : nullptr;
        const bool done = QApplication::notify(receiver, event);
        if (paint) {
            lastPaintEnd = Clock::now();
            ++paints;
            ++paintsOf[window];
        }
        return done;
    }
    Clock::time_point lastPaintEnd{};
    long paints = 0;
    std::map<const QWidget*, long> paintsOf;
};

BenchApp& app() { return *static_cast<BenchApp*>(QCoreApplication::instance()); }

// Runs the event loop until nothing has been painted for `quiet`: the screen at rest.
void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(25)) {
    const auto start = Clock::now();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto now = Clock::now();
        const auto last = std::max(app().lastPaintEnd, start);
        if (now - last >= quiet) return;
        if (now - start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "the window never came to rest\n");
            std::_Exit(1);
        }
        QThread::usleep(200);
    }
}

struct Figures {
    std::vector<double> work;  // ms, key to repaint less the sync
    std::vector<double> sync;  // ms
};

int failures = 0;
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "not as expected: %s\n", what);
        ++failures;
    }
}

// One key to the widget of the form's active control, as the window hands every key to the form;
// timed from the key to the end of the last paint it caused.
void timeKey(qt::QtUi& ui, forms::Form& form, Qt::Key key, Figures& f) {
    settle();
    QWidget* target = ui.widgetOf(*form.activeControl());
    const long paintsBefore = app().paints;
    const double syncBefore = bench::syncTime().seconds;
    const auto start = Clock::now();
    QTest::keyClick(target, key);
    settle();
    check(app().paints > paintsBefore, "a key repaints the window");
    const double sync = (bench::syncTime().seconds - syncBefore) * 1000.0;
    f.work.push_back(ms(app().lastPaintEnd - start) - sync);
    f.sync.push_back(sync);
}

void typeKeys(qt::QtUi& ui, forms::Form& form, const std::string& text) {
    QTest::keyClicks(ui.widgetOf(*form.activeControl()), QString::fromStdString(text));
}

// The next message box, once painted and at rest.
QMessageBox* shownBox(const char* text) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->text().contains(QString::fromUtf8(text))) return nullptr;
    if (app().paintsOf[box] == 0 || Clock::now() - app().lastPaintEnd < std::chrono::milliseconds(25)) return nullptr;
    return box;
}

int runSize(const fs::path& folder, long n, int runs) {
    bench::installSyncTimer();
    const std::string member = bench::addMemberOfThreeLoans(folder);
    int argc = 1;
    char name[] = "update_screen_bench";
    char* argv[] = {name, nullptr};
    BenchApp application(argc, argv);
    // A blinking caret repaints its field twice a second, which would end a wait at random.
    QApplication::setCursorFlashTime(0);

    qt::QtUi ui;
    bench::ProgramContext program(ui, folder);
    shell::Screens& screens = program.screens;
    auto& screen = screens.get<update::FileUpdateScreen>();
    ui.dispatch([&] { screen.show(); });
    QWidget* window = ui.windowOf(screen);
    check(window != nullptr, "the screen has a window");
    if (window == nullptr) return 1;
    settle();

    Figures find, walk, commit;
    auto click = [&](forms::Control& control) {
        QWidget* w = ui.widgetOf(control);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        settle();
    };
    // One find untimed first, as the scripted bench does: the first look-up reads cold pages.
    for (int i = 0; i <= runs; ++i) {
        click(screen.findButton);
        typeKeys(ui, screen, member);
        Figures unused;
        timeKey(ui, screen, Qt::Key_Return, i == 0 ? unused : find);
        check(screen.loanTypeField.text() == "S", "find shows the member's first loan");
        if (i == 0) {
            click(screen.exitButton);
            continue;
        }
        // Next and Prev from the KOR-number field, as Down and Up.
        click(screen.korNumberField);
        for (const char* shown : {"H", "C"}) {
            timeKey(ui, screen, Qt::Key_Down, walk);
            check(screen.loanTypeField.text() == shown, "Down shows the next loan");
        }
        for (const char* shown : {"H", "S"}) {
            timeKey(ui, screen, Qt::Key_Up, walk);
            check(screen.loanTypeField.text() == shown, "Up shows the previous loan");
        }
        click(screen.exitButton);
    }

    // Updates: the member's penalty and amount paid, confirmed with Yes; the wait is from that Yes
    // (the commit and its sync) to the painted "Update another?", answered Yes for the next.
    click(screen.updateButton);
    for (int i = 0; i < runs; ++i) {
        typeKeys(ui, screen, member);
        QTest::keyClick(ui.widgetOf(*screen.activeControl()), Qt::Key_Return);
        settle();
        check(screen.activeControl() == &screen.penaltyField, "the update starts at the penalty");
        typeKeys(ui, screen, std::to_string(10 + i));  // new amounts each time: a real change
        QTest::keyClick(ui.widgetOf(*screen.activeControl()), Qt::Key_Return);
        typeKeys(ui, screen, std::to_string(1000 + i));
        QTest::keyClick(ui.widgetOf(*screen.activeControl()), Qt::Key_Return);
        ui.dispatch([&] { screen.remarksField.selectAll(); });
        typeKeys(ui, screen, " ");
        QTest::keyClick(ui.widgetOf(*screen.activeControl()), Qt::Key_Return);  // on to Update
        settle();
        check(screen.activeControl() == &screen.updateButton, "the remarks lead to Update");

        bool confirmed = false;
        bool done = false;
        double syncBefore = 0;
        Clock::time_point start;
        Clock::time_point waitFrom = Clock::now();
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (Clock::now() - waitFrom > std::chrono::seconds(20)) {
                std::fprintf(stderr, "no question shown within 20 s\n");
                std::_Exit(1);
            }
            if (!confirmed) {
                if (QMessageBox* box = shownBox("Are the details correct?")) {
                    confirmed = true;
                    app().paintsOf.clear();
                    syncBefore = bench::syncTime().seconds;
                    start = Clock::now();
                    QTest::keyClick(box, Qt::Key_Return);  // Yes, the default
                }
                return;
            }
            if (done) return;
            if (QMessageBox* box = shownBox("Update another?")) {
                done = true;
                const double sync = (bench::syncTime().seconds - syncBefore) * 1000.0;
                commit.work.push_back(ms(app().lastPaintEnd - start) - sync);
                commit.sync.push_back(sync);
                QTest::keyClick(box, Qt::Key_Return);  // Yes: another
            }
        });
        app().paintsOf.clear();
        waitFrom = Clock::now();
        poll.start();
        QTest::keyClick(ui.widgetOf(*screen.activeControl()), Qt::Key_Return);
        poll.stop();
        check(confirmed && done, "the update is confirmed and committed");
        settle();
    }
    click(screen.exitButton);
    ui.dispatch([&] { screen.unload(); });
    settle();

    const double target = n <= 100000 ? 16.0 : 20.0;
    auto print = [&](const char* action, const Figures& f) {
        const double med = median(f.work);
        const double max = maximum(f.work);
        std::printf("%9ld | %-34s | %4zu | %8.3f | %8.3f | %8.3f | %5.0f | %-7s | %s\n", n, action, f.work.size(),
                    med, max, median(f.sync), target, med < target ? "met" : "not met",
                    max < target ? "met" : "not met");
    };
    print("find by KOR number", find);
    print("Next / Prev", walk);
    print("an update, Yes to the repaint", commit);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 25;
    std::vector<long> sizes;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::printf("runs per action: %d; ms from the key to the end of its last paint; work = that less the disk's "
                "sync; platform %s\n",
                runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("%9s | %-34s | %4s | %8s | %8s | %8s | %5s | %-7s | %s\n", "rows", "action", "runs", "work med",
                "work max", "sync med", "under", "median", "max");
    std::fflush(stdout);
    return bench::runEachSizeInChild("update_screen_bench", sizes,
                                     [&](const fs::path& folder, long n) { return runSize(folder, n, runs); });
}
