#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/registry.h"
#include "shell/context.h"
#include "shell/navigation.h"
#include "shell/screens.h"
#include "store/session.h"
#include "support/fixed_clock.h"
#include "support/scripted_ui.h"

namespace tav::testing {

// A fresh program, working and diskette folder per test, under a temporary root.
struct RunFolders {
    RunFolders(store::Session& session);
    ~RunFolders();
    std::filesystem::path root;
};

std::string readWholeFile(const std::filesystem::path& file);
void writeWholeFile(const std::filesystem::path& file, const std::string& bytes);

// The way back to the menus as a subsystem's screens see it, without the menus: each call is
// written down ("main menu", "file maintenance", "header NAME|ADDRESS|DATE|TIME",
// "employee list"), so a subsystem's tests link the subsystem and not the whole program.
class RecordingNavigation : public shell::Navigation {
  public:
    void toMainMenu(forms::Form&) override { calls.push_back("main menu"); }
    void toFileMaintenance(forms::Form&) override { calls.push_back("file maintenance"); }
    void setMenuHeader(const std::string& name, const std::string& address, const std::string& date,
                       const std::string& time) override {
        calls.push_back("header " + name + "|" + address + "|" + date + "|" + time);
    }
    void printEmployeeList() override { calls.push_back("employee list"); }

    std::vector<std::string> calls;
};

// One run's screens in fresh folders, with a scripted Ui, a clock fixed at December 7, 2026
// 09:05 and `Navigation` leading back to the menus: the menus themselves for the program's
// tests, a RecordingNavigation for a subsystem's.
template <class Navigation>
class RunFixture : public ::testing::Test {
  protected:
    RunFixture() {
        screens.bind(context);
        if constexpr (requires { navigation.bind(context); }) navigation.bind(context);
    }

    std::filesystem::path programDir() const { return session.folders.program; }
    std::filesystem::path workingDir() const { return session.folders.working; }
    std::filesystem::path disketteDir() const { return session.folders.diskette; }

    static std::string readFile(const std::filesystem::path& file) { return readWholeFile(file); }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        writeWholeFile(file, bytes);
    }

    // Runs `action` and expects it to end the program.
    void expectProgramEnd(const std::function<void()>& action) {
        EXPECT_THROW(action(), forms::ProgramEnded);
        EXPECT_TRUE(ui.ended());
    }

    ScriptedUi ui;
    store::Session session;
    RunFolders folders{session};
    std::filesystem::path root = folders.root;
    FixedClock clock{{2026, 12, 7, 9, 5, 0}};
    platform::Registry registry;
    shell::Screens screens;
    Navigation navigation;
    shell::Context context{ui, session, clock, registry, screens, navigation};
};

using ScreenFixture = RunFixture<RecordingNavigation>;

}  // namespace tav::testing
