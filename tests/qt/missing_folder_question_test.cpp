/*
 * Drives app::makeFoldersAsking through a real QtUi, with a settings file naming a program folder
 * under a missing usbstick folder, and answers the question box with Return, Escape or Y through
 * onModal. For each key it checks the box's text, icon and default button, then that only Y makes
 * the folders, each level with mode 0700, while the other answers return a refusal naming the
 * folder and make nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/start_folders.h"
#include "qt/on_modal.h"
#include "qt/qt_ui.h"
#include "support/temp_folder.h"

namespace tav::qt {
namespace {

namespace fs = std::filesystem;

// Permission bits with setuid, setgid and sticky, or 0xFFFF when stat fails, so a missing path
// never matches 0700.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

class MissingFolderQuestion : public tav::testing::TempFolderTest {};

// The settings file names a folder on a stick that is not attached: the window asks, naming the
// folder, with No as the button Enter presses; No makes nothing, and only Yes makes the folder,
// owner-only at every level.
TEST_F(MissingFolderQuestion, TheWindowAsksNamingTheFolderAndOnlyYesMakesIt) {
    struct Case {
        Qt::Key key;
        bool made;
    };
    const fs::path home = dir() / "home";
    const fs::path stick = home / "usbstick";
    const fs::path folder = stick / "kortav";
    fs::create_directories(home);
    fs::create_directories(dir() / "config" / "kortav");
    std::ofstream(dir() / "config" / "kortav" / "kortav.conf") << "program-folder = ~/usbstick/kortav\n";
    const platform::UserEnvironment env{home, dir() / "data", dir() / "config"};

    // Return presses the default button, Escape dismisses the box, and Y picks Yes by its
    // shortcut.
    for (const Case& c : {Case{Qt::Key_Return, false}, Case{Qt::Key_Escape, false}, Case{Qt::Key_Y, true}}) {
        SCOPED_TRACE(c.key);
        // Removing the stick each round makes every case start with the folder missing, so
        // decideFolders asks.
        fs::remove_all(stick);
        const platform::FolderPlan plan = planFolders({}, env, dir());
        const platform::FolderDecision decision = platform::decideFolders(plan, false);
        ASSERT_TRUE(decision.ask);

        QtUi ui;
        QObject context;
        QString text;
        QString defaultButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Set up before makeFoldersAsking so it fires inside that call's modal loop; it records
        // the box before pressing the key.
        onModal<QMessageBox>(&context, [&](QMessageBox* box) {
            text = box->text();
            icon = box->icon();
            if (box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, c.key);
        });
        // With umask 0, the 0700 checked below comes from the code that made the folders, not from
        // the process umask.
        const mode_t saved = ::umask(0);
        const platform::StartRefusal refusal = app::makeFoldersAsking(ui, plan, decision);
        ::umask(saved);

        EXPECT_TRUE(text.contains(QString::fromStdString(folder.string()))) << text.toStdString();
        EXPECT_TRUE(text.contains("settings file")) << text.toStdString();
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(defaultButton.remove('&'), "No");
        if (c.made) {
            EXPECT_TRUE(refusal.empty()) << refusal.line;
            for (const fs::path& level : {stick, folder}) EXPECT_EQ(modeOf(level), 0700u) << level;
        } else {
            EXPECT_NE(refusal.line.find(folder.string()), std::string::npos) << refusal.line;
            EXPECT_EQ(refusal.message, "") << "the question said it all";
            EXPECT_FALSE(fs::exists(stick)) << "No made a folder";
        }
    }
    EXPECT_FALSE(fs::exists(dir() / "data")) << "the user's own folder was not wanted";
}

}  // namespace
}  // namespace tav::qt
