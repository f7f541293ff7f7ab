/*
 * Checks findOnPath and startProgram using shell scripts written into a per-test temporary folder,
 * with PATH rewritten for each test. The ProcessTest fixture saves PATH in SetUp and puts it back
 * in TearDown, unsetting it again if it was absent, so one test's PATH cannot reach the next. On
 * Windows the fixture skips its tests and a separate test checks that cmd is found through
 * PATHEXT.
 */
#include "platform/process.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// _putenv_s with an empty value removes the variable, so null and empty both leave PATH unset
// here.
void setPath(const char* value) { ::_putenv_s("PATH", value != nullptr ? value : ""); }
#else
void setPath(const char* value) {
    if (value != nullptr)
        ::setenv("PATH", value, 1);
    else
        ::unsetenv("PATH");
}
#endif

// Programs here are shell scripts told apart by their execute bits.
class ProcessTest : public testing::TempFolderTest {
  protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "execute bits and shell scripts are POSIX; Windows finds programs by PATHEXT "
                        "(ProcessOnWindows)";
#endif
        TempFolderTest::SetUp();
        // An absent PATH leaves savedPath_ empty.
        if (const char* p = std::getenv("PATH")) savedPath_ = p;
    }
    void TearDown() override {
        // If PATH was saved it is put back; if it was absent and the test ran, it is unset again;
        // a skipped test that started without PATH is left alone.
        if (savedPath_ || !IsSkipped()) setPath(savedPath_ ? savedPath_->c_str() : nullptr);
        TempFolderTest::TearDown();
    }
    // Replaces every permission bit with mode, e.g. 0755 for a runnable script or 0644 for one
    // without execute bits.
    fs::path makeFile(const fs::path& folder, const std::string& name, const std::string& body, int mode) {
        fs::create_directories(folder);
        const fs::path p = folder / name;
        std::ofstream(p) << body;
        fs::permissions(p, static_cast<fs::perms>(mode), fs::perm_options::replace);
        return p;
    }

  private:
    std::optional<std::string> savedPath_;
};

TEST_F(ProcessTest, FindOnPathTakesTheFirstExecutableInPathOrder) {
    const fs::path a = dir() / "a";
    const fs::path b = dir() / "b";
    const fs::path c = dir() / "c";
    makeFile(a, "sysinfo", "not executable", 0644);
    const fs::path wanted = makeFile(b, "sysinfo", "#!/bin/sh\n", 0755);
    makeFile(c, "sysinfo", "#!/bin/sh\n", 0755);
    fs::create_directories(b / "tool");
    // The empty entry between a and b is part of the list too; a's sysinfo is not executable, so
    // the first executable is b's, ahead of the identical one in c.
    setPath((a.string() + "::" + b.string() + ":" + c.string()).c_str());

    EXPECT_EQ(findOnPath("sysinfo"), wanted);
    EXPECT_EQ(findOnPath("tool"), std::nullopt);  // a folder, not a program
    EXPECT_EQ(findOnPath("missing"), std::nullopt);
    // A name with a folder part is not looked up along PATH.
    EXPECT_EQ(findOnPath("b/sysinfo"), std::nullopt);
    EXPECT_EQ(findOnPath(""), std::nullopt);
}

TEST_F(ProcessTest, FindOnPathWithoutPathFindsNothing) {
    setPath(nullptr);
    EXPECT_EQ(findOnPath("sh"), std::nullopt);
}

TEST_F(ProcessTest, StartProgramRefusesWhatCannotRun) {
    // A missing path, a script without execute bits and a directory each make startProgram return
    // false.
    EXPECT_FALSE(startProgram(dir() / "missing"));
    EXPECT_FALSE(startProgram(makeFile(dir(), "plain.txt", "#!/bin/sh\n", 0644)));
    EXPECT_FALSE(startProgram(dir()));
}

TEST_F(ProcessTest, StartProgramRunsTheProgramWithoutWaitingForIt) {
    const fs::path marker = dir() / "ran";
    // The marker path is wrapped in single quotes for the shell.
    const fs::path script =
        makeFile(dir(), "tool.sh", "#!/bin/sh\necho started > '" + marker.string() + "'\n", 0755);

    ASSERT_TRUE(startProgram(script));

    // The program runs on its own; give it ample time to leave its mark.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait above is at most 500 × 20 ms, 10 s; a marker that never appears leaves line empty
    // and fails the check.
    std::string line;
    std::ifstream(marker) >> line;
    EXPECT_EQ(line, "started");
}

#ifdef _WIN32
// PATH's folders are separated by ";", a bare name is found with one of PATHEXT's endings, and
// what cannot run is refused.
TEST(ProcessOnWindows, FindsABareNameWithItsEndingAndRefusesWhatCannotRun) {
    const std::optional<fs::path> cmd = findOnPath("cmd");
    ASSERT_TRUE(cmd.has_value());
    std::string name = cmd->filename().string();
    // Lower-cased because the case of the name on disk can vary.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, "cmd.exe");
    EXPECT_FALSE(findOnPath("no-such-program-anywhere").has_value());
    EXPECT_FALSE(findOnPath("windows\\cmd").has_value()) << "only a bare name is searched";
    // A program that does not exist must not be reported as started.
    EXPECT_FALSE(startProgram(fs::path("C:\\no-such-folder\\no-such.exe")));
}
#endif

}  // namespace
}  // namespace tav::platform
