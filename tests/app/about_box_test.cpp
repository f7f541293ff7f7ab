/*
 * Tests the About screen through the app fixture: its captions and starting focus, which keys
 * close it, and the System Info button. That button looks in the registry under two keys for a
 * tool, starts it, or shows one unavailable message. The tool tests point the registry at a shell
 * script that touches a marker file, then poll for the marker, since the started tool runs apart
 * from the test.
 */
#include "app/about_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "forms/keys.h"
#include "platform/registry.h"
#include "support/app_fixture.h"

namespace tav::app {
namespace {

namespace fs = std::filesystem;
using platform::RegRoot;

// The only message the button shows when it starts nothing: no registry values, a location folder
// without the tool, or a path to no file.
constexpr const char* kUnavailable = "System Information Is Unavailable At This Time";
// As the tests set them, value "PATH" under this key names the tool file itself, while value
// "MSINFO" under kLocationKey names a folder expected to hold MSINFO32.EXE.
constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

class About : public testing::AppFixture {
  protected:
    AboutBox& open() {
        auto& form = screens.get<AboutBox>();
        form.show();
        return form;
    }

    // An executable that leaves a marker file behind, to see that it was started.
    fs::path makeTool(const fs::path& file, const fs::path& marker) {
        // The script's only work is to touch the marker; owner_all makes it executable for the
        // owner.
        writeFile(file, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    // Polls up to 200 times at 25 ms, about five seconds, and then checks once more, so a marker
    // that turns up late still counts.
    static bool appears(const fs::path& file) {
        for (int i = 0; i < 200 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return fs::exists(file);
    }
};

TEST_F(About, ShowsTitleVersionAndDescription) {
    auto& form = open();
    EXPECT_EQ(form.caption, "About KOR TAV");
    EXPECT_EQ(form.titleLabel.caption, "KOR TAV");
    EXPECT_EQ(form.versionLabel.caption, std::string("Version ") + TAV_VERSION);  // the project's version
    EXPECT_EQ(form.descriptionLabel.caption, "Tape/Diskette Program for Tavrel");
    EXPECT_EQ(form.activeControl(), &form.okButton);
}

// 'x' is refused with a message and the form stays loaded, while 'O' closes it; Return and Escape
// are each tried on a newly opened form.
TEST_F(About, OkKeysCloseAndOtherCharactersAreRefused) {
    auto& form = open();
    ui.expectMsg("You pressed the wrong key.");
    form.typeChar(U'x');
    EXPECT_TRUE(form.isLoaded());
    form.typeChar(U'O');
    EXPECT_FALSE(form.isLoaded());

    for (int closingKey : {forms::key::Return, forms::key::Escape}) {
        auto& again = open();
        again.pressKey(closingKey);
        EXPECT_FALSE(again.isLoaded());
    }
}

TEST_F(About, SystemInfoWithoutRegistryValuesOnlyReports) {
    auto& form = open();
    ui.expectMsg(kUnavailable);
    form.click(form.systemInfoButton);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(About, SystemInfoLocationWithoutTheToolReports) {
    // The folder is the test root, which holds no MSINFO32.EXE.
    registry.setString(RegRoot::LocalMachine, kLocationKey, "MSINFO", root.string());
    auto& form = open();
    ui.expectMsg(kUnavailable);
    form.click(form.systemInfoButton);
}

TEST_F(About, SystemInfoStartsTheToolFoundThroughEitherKey) {
    fs::path marker1 = root / "started-by-path";
    registry.setString(RegRoot::LocalMachine, kMsinfoKey, "PATH", makeTool(root / "tool", marker1).string());
    open().click(screens.get<AboutBox>().systemInfoButton);
    EXPECT_TRUE(appears(marker1));

    // A separate registry holding only the location key, and a form built by hand on a context
    // that uses it, so the PATH value set above plays no part.
    platform::Registry second;
    fs::path marker2 = root / "started-by-location";
    makeTool(root / "MSINFO32.EXE", marker2);
    second.setString(RegRoot::LocalMachine, kLocationKey, "MSINFO", root.string());
    shell::Context ctx{ui, session, clock, second, screens, navigation};
    AboutBox form(ctx);
    form.show();
    form.click(form.systemInfoButton);
    EXPECT_TRUE(appears(marker2));
}

TEST_F(About, SystemInfoThatCannotStartReports) {
    registry.setString(RegRoot::LocalMachine, kMsinfoKey, "PATH", (root / "no-such-tool").string());
    auto& form = open();
    ui.expectMsg(kUnavailable);
    form.click(form.systemInfoButton);
}

}  // namespace
}  // namespace tav::app
