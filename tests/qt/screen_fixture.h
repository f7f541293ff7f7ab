/*
 * Fixture that creates fresh program, working and diskette folders under a temporary root and
 * binds the screens and the navigation to one shared context. While a test runs, a 10 ms timer
 * presses Enter on any message box that is the active modal window, so messages shown while a
 * screen loads do not block the test. Tests call show to display a form through the Qt front end
 * and get its window back.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/menu_navigation.h"
#include "platform/registry.h"
#include "qt/qt_ui.h"
#include "shell/screens.h"
#include "store/session.h"
#include "support/fixed_clock.h"
#include "support/temp_folder.h"

namespace tav::qt::testing {

// Real screens shown in the real front end over fresh folders; any
// message their loading shows is answered with Enter.
class ScreenFixture : public ::testing::Test {
  protected:
    ScreenFixture() {
        session.folders.program = root / "program";
        session.folders.working = root / "working";
        session.folders.diskette = root / "A";
        // create_directories also creates the temporary root above each folder if it is not there
        // yet.
        for (const auto& p : {session.folders.program, session.folders.working, session.folders.diskette})
            std::filesystem::create_directories(p);
        screens.bind(context);
        navigation.bind(context);
        // Each tick acts only when the active modal window is a QMessageBox. Other modal windows
        // are left alone.
        QObject::connect(&answerer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        answerer.start(10);
    }
    ~ScreenFixture() override {
        // The timer is stopped before the folder is removed, so no answer is pressed while the
        // fixture is being torn down.
        answerer.stop();
        tav::testing::removeTempFolder(root);
    }

    // The failure is not fatal, so callers assert on the returned pointer themselves. It is null
    // when the form has no window.
    QWidget* show(forms::Form& form) {
        ui.dispatch([&form] { form.show(); });
        QWidget* window = ui.windowOf(form);
        EXPECT_NE(window, nullptr) << form.name();
        return window;
    }

    // Members are built in declaration order, so root exists before the constructor fills in the
    // folders. Context comes last because it refers to ui, session, clock, registry, screens and
    // navigation.
    std::filesystem::path root = tav::testing::makeTempFolder();
    QTimer answerer;
    QtUi ui;
    store::Session session;
    tav::testing::FixedClock clock{{2026, 12, 7, 9, 5, 0}};
    platform::Registry registry;
    shell::Screens screens;
    app::MenuNavigation navigation;
    shell::Context context{ui, session, clock, registry, screens, navigation};
};

}  // namespace tav::qt::testing
