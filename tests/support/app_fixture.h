#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/menu_navigation.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "store/session.h"
#include "support/fixed_clock.h"
#include "support/scripted_ui.h"

namespace tav::testing {

// A fresh program, working and diskette folder per test, a scripted Ui, a clock fixed at
// December 7, 2026 09:05, and the screens of one run.
class AppFixture : public ::testing::Test {
  protected:
    AppFixture();
    ~AppFixture() override;

    std::filesystem::path programDir() const { return session.folders.program; }
    std::filesystem::path workingDir() const { return session.folders.working; }
    std::filesystem::path disketteDir() const { return session.folders.diskette; }

    static std::string readFile(const std::filesystem::path& file);
    static void writeFile(const std::filesystem::path& file, const std::string& bytes);

    // Runs `action` and expects it to end the program.
    void expectProgramEnd(const std::function<void()>& action);

    std::filesystem::path root;
    ScriptedUi ui;
    store::Session session;
    FixedClock clock{{2026, 12, 7, 9, 5, 0}};
    platform::Registry registry;
    shell::Screens screens;
    app::MenuNavigation navigation;
    shell::Context context{ui, session, clock, registry, screens, navigation};
};

}  // namespace tav::testing
