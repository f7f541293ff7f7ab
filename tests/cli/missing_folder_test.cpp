#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// The program run with its home, data and settings folders inside the test's folder, and umask
// 000 so that a folder made without care shows as 0777.
class MissingFolderTest : public CliFixture {
  protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", home().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        umask_ = ::umask(0);
    }
    void TearDown() override {
        ::umask(umask_);
        const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                ::setenv(names[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
        }
    }

    fs::path home() const { return root / "home"; }
    void settingsProgramFolder(const fs::path& folder) const {
        fs::create_directories(root / "config" / "kortav");
        std::ofstream(root / "config" / "kortav" / "kortav.conf")
            << "program-folder = " << folder.string() << "\n";
    }

  private:
    std::vector<std::optional<std::string>> saved_;
    mode_t umask_ = 0;
};

// A program folder someone named (a USB stick that is away, a typing error) is never made
// behind the clerk's back: a command refuses, naming it, and makes nothing; --create-folder
// makes it, every level owner-only whatever the umask.
TEST_F(MissingFolderTest, ANamedProgramFolderThatIsMissingIsMadeOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        bool fromSettings;
        std::vector<std::string> command;
    };
    const std::vector<Case> cases = {
        {"settings file, --kept-tables", true, {"--kept-tables"}},
        {"settings file, a command", true, {"--password-file", (root / "login.txt").string(), "totals"}},
        {"--program-folder, --kept-tables", false, {"--kept-tables"}},
        {"--program-folder, a command", false, {"--password-file", (root / "login.txt").string(), "totals"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path top = root / "stick";
        const fs::path folder = top / "office" / "kortav";
        fs::remove_all(top);
        fs::remove_all(root / "config");
        std::vector<std::string> head;
        if (c.fromSettings)
            settingsProgramFolder(folder);
        else
            head = {"--program-folder", folder.string()};

        std::vector<std::string> refused = head;
        refused.insert(refused.end(), c.command.begin(), c.command.end());
        const Outcome run = kortavBare(refused);
        EXPECT_EQ(run.exit, 1) << run.err;
        EXPECT_NE(run.err.find(folder.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--create-folder"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(top)) << "a refused start made a folder";
        EXPECT_FALSE(fs::exists(root / "data" / "kortav")) << "nor the user's own";

        std::vector<std::string> made = head;
        made.push_back("--create-folder");
        made.push_back("--kept-tables");
        const Outcome create = kortavBare(made);
        EXPECT_EQ(create.exit, 0) << create.err;
        for (const fs::path& level : {top, top / "office", folder}) EXPECT_EQ(modeOf(level), 0700u) << level;
    }
}

// The user's own data folder is the program's to make: no question, no option needed.
TEST_F(MissingFolderTest, TheUsersDataFolderIsMadeAtTheFirstStartWithoutAsking) {
    const Outcome run = kortavBare({"--kept-tables"});
    EXPECT_EQ(run.exit, 0) << run.err;
    for (const fs::path& level : {root / "data", root / "data" / "kortav", root / "data" / "kortav" / "A"})
        EXPECT_EQ(modeOf(level), 0700u) << level;
}

}  // namespace
}  // namespace tav::cli
