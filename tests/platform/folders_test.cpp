/*
 * Tests how the start decides its folders. planFolders takes each folder from a command-line
 * option, otherwise from the settings file in the config folder, otherwise from the user's data
 * folder. planRefusal and folderRefusal turn a faulty settings line or a failed createFolders into
 * a log line and a message, and decideFolders and makeFoldersWithoutAsking settle whether a
 * missing named folder must be asked about first. FolderPlanTest gives each test its own home,
 * data, config and current folder inside one temporary folder, passed in as a UserEnvironment.
 * createFolders is checked to make each new level owner-only whatever the umask and to leave
 * existing folders as they are.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "support/owner_only.h"
#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The mask keeps the setuid, setgid and sticky bits as well, and 0xFFFF, which no mode can take,
// marks a failed stat so that a missing folder never matches 0700.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}
#endif

// A home folder, data and config folders and a current folder, all inside one temporary folder.
class FolderPlanTest : public testing::TempFolderTest {
  protected:
    fs::path home() const { return dir() / "home"; }
    fs::path data() const { return dir() / "data"; }
    fs::path config() const { return dir() / "config"; }
    fs::path current() const { return dir() / "cwd"; }
    // Braces fill UserEnvironment in the order home, data home, config home, as the other tests
    // also rely on.
    UserEnvironment env() const { return {home(), data(), config()}; }

    // Binary mode lets the "\r\n" endings in a case reach the file unchanged, which shows that the
    // settings reader strips the carriage return.
    void writeSettings(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(FolderPlanTest, EachFolderComesFromTheOptionElseTheSettingsElseTheDefault) {
    struct Case {
        const char* what;
        FolderOptions options;
        std::optional<std::string> settings;  // kortav.conf, when there is one
        fs::path program, working, diskette;
        bool userData;
    };
    // An absolute path on this system: on Windows it starts with a drive.
#ifdef _WIN32
    const std::string R = "C:";
#else
    // Empty on POSIX, so R + "/srv/kortav" is already absolute there.
    const std::string R;
#endif
    const fs::path D = data() / "kortav";
    // The cases show these rules: a program folder given as an option makes the working folder the
    // current one, while one taken from the settings makes it the program folder itself; a
    // relative or "~/" path in the settings is taken under the home folder, not the current one;
    // spaces around keys and values are dropped; an empty value counts as unset; userData is true
    // only when the program folder is the default one under the data folder.
    const std::vector<Case> cases = {
        {"no option, no settings", {}, std::nullopt, D, D, D / "A", true},
        {"empty settings", {}, "# nothing set\n\n", D, D, D / "A", true},
        {"--program-folder, relative",
         {"mine", ""},
         std::nullopt,
         current() / "mine",
         current(),
         current() / "mine" / "A",
         false},
        {"--program-folder, absolute",
         {dir() / "abs", ""},
         std::nullopt,
         dir() / "abs",
         current(),
         dir() / "abs" / "A",
         false},
        {"settings: both folders",
         {},
         "program-folder = " + R + "/srv/kortav\r\ndiskette-folder = " + R + "/media/stick\r\n",
         R + "/srv/kortav",
         R + "/srv/kortav",
         R + "/media/stick",
         false},
        {"settings: in the home folder",
         {},
         "program-folder=~/office\n diskette-folder = usb \n",
         home() / "office",
         home() / "office",
         home() / "usb",
         false},
        {"settings: only the diskette", {}, "diskette-folder = " + R + "/media/stick\n", D, D, R + "/media/stick", true},
        {"settings: empty values count as unset",
         {},
         "program-folder =\ndiskette-folder=\n",
         D,
         D,
         D / "A",
         true},
        {"--program-folder over the settings, their diskette kept",
         {"mine", ""},
         "program-folder = " + R + "/srv/kortav\ndiskette-folder = " + R + "/media/stick\n",
         current() / "mine",
         current(),
         R + "/media/stick",
         false},
        {"both options over the settings",
         {"mine", "floppy"},
         "program-folder = " + R + "/srv/kortav\ndiskette-folder = " + R + "/media/stick\n",
         current() / "mine",
         current(),
         current() / "floppy",
         false},
        {"--diskette-folder over the settings' diskette",
         {"", R + "/mnt/a"},
         "diskette-folder = " + R + "/media/stick\n",
         D,
         D,
         R + "/mnt/a",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The config folder is removed for every case, so an earlier case's settings file cannot
        // leak into one that expects none.
        fs::remove_all(config());
        if (c.settings) writeSettings(config() / "kortav" / "kortav.conf", *c.settings);
        const FolderPlan plan = planFolders(c.options, env(), current());
        EXPECT_EQ(plan.error, "");
        EXPECT_EQ(plan.folders.program, c.program);
        EXPECT_EQ(plan.folders.working, c.working);
        EXPECT_EQ(plan.folders.diskette, c.diskette);
        EXPECT_EQ(plan.userData, c.userData);
        // The settings path is reported even when no such file exists.
        EXPECT_EQ(plan.settings, config() / "kortav" / "kortav.conf");
    }
}

TEST_F(FolderPlanTest, UnsetOrRelativeXdgFoldersFallBackToTheHomeFolder) {
    // An empty or a relative XDG folder is ignored, for data and config alike, and the platform's
    // usual folder under the home folder is used instead.
    for (const fs::path& xdg : {fs::path(), fs::path("relative/data")}) {
        SCOPED_TRACE(xdg.string());
#ifdef _WIN32
        const fs::path configBase = home() / "AppData" / "Roaming";
        const fs::path dataBase = home() / "AppData" / "Local";
#else
        const fs::path configBase = home() / ".config";
        const fs::path dataBase = home() / ".local" / "share";
#endif
        const fs::path stick = dir() / "stick";
        // The diskette setting written in the fallback config folder shows that the file was read
        // from there.
        writeSettings(configBase / "kortav" / "kortav.conf", "diskette-folder = " + stick.string() + "\n");
        const FolderPlan plan = planFolders({}, {home(), xdg, xdg}, current());
        EXPECT_EQ(plan.error, "");
        EXPECT_EQ(plan.settings, configBase / "kortav" / "kortav.conf");
        EXPECT_EQ(plan.folders.program, dataBase / "kortav");
        EXPECT_EQ(plan.folders.working, plan.folders.program);
        EXPECT_EQ(plan.folders.diskette, stick);
    }
}

TEST_F(FolderPlanTest, AFaultySettingsFileIsRefusedWithItsLineNotPassedOver) {
    struct Case {
        std::string content;
        std::string error;  // after the file's name
    };
    const std::vector<Case> cases = {
        {"program-folder = /srv/kortav\nprogram_folder = /srv/other\n",
         " line 2: unknown key \"program_folder\""},
        {"# folders\n\n/srv/kortav\n", " line 3: \"key = value\" expected"},
        {"diskette-folder: /media/stick\n", " line 1: \"key = value\" expected"},
    };
    const fs::path file = config() / "kortav" / "kortav.conf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeSettings(file, c.content);
        // The program folder is given as an option here, yet the faulty file still stops the plan
        // and leaves its program folder empty.
        const FolderPlan plan = planFolders({"mine", ""}, env(), current());
        EXPECT_EQ(plan.error, file.string() + c.error);
        EXPECT_EQ(plan.folders.program, fs::path());
    }
}

// Each folder made, from the home folder down, is owner-only (its security descriptor on Windows).
TEST_F(FolderPlanTest, TheUsersDataFolderAndItsAAreCreatedOwnerOnlyWhateverTheUmask) {
#ifndef _WIN32
    // With umask 0, any level whose mode createFolders did not set explicitly would come out open
    // to everyone; the old umask is restored right after.
    const mode_t saved = ::umask(0);
#endif
    // Empty XDG folders put the data folder under a home folder that does not exist yet, so on
    // POSIX home/.local/share plus the program's folder gives the four levels counted below.
    const FolderPlan plan = planFolders({}, {home(), fs::path(), fs::path()}, current());
    const std::string error = createFolders(plan);
#ifndef _WIN32
    ::umask(saved);
#endif

    EXPECT_EQ(error, "");
    int made = 0;
    // The walk goes up from the program folder to the temporary folder and counts each level on
    // the way.
    for (fs::path folder = plan.folders.program; folder != dir(); folder = folder.parent_path(), ++made)
        EXPECT_EQ(testing::othersLetIn(folder), "") << folder;
    EXPECT_EQ(made, 4) << "the data folder and the three above it";
    EXPECT_EQ(testing::othersLetIn(plan.folders.diskette), "");
}

// Whatever level is missing, from the first one under an existing folder down to the program
// folder, each one the program makes is owner-only, under a umask that would leave it open to all.
TEST_F(FolderPlanTest, EveryFolderMadeIsOwnerOnlyAtEveryLevelWhateverTheUmask) {
    struct Case {
        const char* what;
        FolderOptions options;
        std::optional<std::string> settings;
        std::vector<fs::path> made;  // every level expected new, outermost first
    };
    const std::vector<Case> cases = {
        {"--program-folder, one level", {"pf", ""}, std::nullopt, {current() / "pf"}},
        {"--program-folder, three levels",
         {dir() / "x" / "newpf" / "sub", ""},
         std::nullopt,
         {dir() / "x", dir() / "x" / "newpf", dir() / "x" / "newpf" / "sub"}},
        {"settings, under a home folder not there yet",
         {},
         "program-folder = ~/usbstick/kortav\n",
         {home(), home() / "usbstick", home() / "usbstick" / "kortav"}},
        {"the user's data folder and its A",
         {},
         std::nullopt,
         {data(), data() / "kortav", data() / "kortav" / "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every folder a case could create is removed, and only the current folder is made again,
        // so it is the outermost one that already exists.
        for (const fs::path& p : {home(), data(), config(), current(), dir() / "x"}) fs::remove_all(p);
        fs::create_directories(current());
        if (c.settings) writeSettings(config() / "kortav" / "kortav.conf", *c.settings);
        const FolderPlan plan = planFolders(c.options, env(), current());
#ifdef _WIN32
        // No umask there: each level's security descriptor is read back.
        const std::string error = createFolders(plan);
        EXPECT_EQ(error, "");
        for (const fs::path& level : c.made) EXPECT_EQ(testing::othersLetIn(level), "") << level;
#else
        const mode_t saved = ::umask(0);
        const std::string error = createFolders(plan);
        ::umask(saved);
        EXPECT_EQ(error, "");
        // Exactly 0700, although the umask of 0 would have left the default mode open to everyone.
        for (const fs::path& level : c.made) EXPECT_EQ(modeOf(level), 0700u) << level;
#endif
    }
}

// Only a named program folder that is plainly not there is asked for: the user's own data folder,
// a folder that exists, or a start given --create-folder goes on, and something else in the way
// (a file where a folder should be) is left for createFolders to report.
TEST_F(FolderPlanTest, OnlyANamedProgramFolderThatIsNotThereIsAskedFor) {
    // The blocking file and the existing folder are made once and serve every case.
    writeSettings(dir() / "blocker", "not a folder");
    fs::create_directories(dir() / "there");
    struct Case {
        const char* what;
        FolderOptions options;
        std::optional<std::string> settings;
        bool createAllowed;
        bool ask;
    };
    const std::vector<Case> cases = {
        {"the user's data folder, missing", {}, std::nullopt, false, false},
        {"--program-folder, missing", {dir() / "new" / "pf", ""}, std::nullopt, false, true},
        {"--program-folder, missing, --create-folder", {dir() / "new" / "pf", ""}, std::nullopt, true, false},
        {"--program-folder, there", {dir() / "there", ""}, std::nullopt, false, false},
        {"--program-folder under a file", {dir() / "blocker" / "pf", ""}, std::nullopt, false, false},
        {"settings, missing", {}, "program-folder = ~/stick/kortav\n", false, true},
        {"settings, missing, --create-folder", {}, "program-folder = ~/stick/kortav\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config());
        if (c.settings) writeSettings(config() / "kortav" / "kortav.conf", *c.settings);
        const FolderPlan plan = planFolders(c.options, env(), current());
        // The decision names the program folder whether or not it asks.
        const FolderDecision decision = decideFolders(plan, c.createAllowed);
        EXPECT_EQ(decision.ask, c.ask);
        EXPECT_EQ(decision.folder, plan.folders.program);
        // Only asking cases go on: the question and the line both name the folder, and the line
        // mentions the settings file only when the folder came from there.
        if (!c.ask) continue;
        const std::string folder = plan.folders.program.string();
        for (const std::string& text : {decision.question, decision.line})
            EXPECT_NE(text.find(folder), std::string::npos) << text;
        EXPECT_EQ(decision.line.find("settings file") != std::string::npos, c.settings.has_value())
            << decision.line;
        // The refusal reuses the decision's line and creates nothing, so even the parent, which is
        // new as well in these cases, must still be missing.
        const StartRefusal refused = makeFoldersWithoutAsking(plan, decision);
        EXPECT_EQ(refused.line, decision.line);
        EXPECT_FALSE(fs::exists(plan.folders.program.parent_path())) << "a refusal made a folder";
    }
    // A folder under a plain file is not asked about, and makeFoldersWithoutAsking then reports
    // the system's "Not a directory".
    const FolderPlan blocked = planFolders({dir() / "blocker" / "pf", ""}, env(), current());
    EXPECT_NE(makeFoldersWithoutAsking(blocked, decideFolders(blocked, false)).line.find("Not a directory"),
              std::string::npos);
}

TEST_F(FolderPlanTest, ExistingFoldersKeepTheirModeAndAGivenFolderGetsNoA) {
    fs::create_directories(data() / "kortav");
    // The mode 0750 is set before createFolders runs, so an unchanged mode shows that an existing
    // folder is left alone.
    fs::permissions(data() / "kortav", fs::perms(0750));
    EXPECT_EQ(createFolders(planFolders({}, env(), current())), "");
#ifdef _WIN32
    EXPECT_NE(testing::othersLetIn(data() / "kortav"), "") << "its own security, as it was";
#else
    EXPECT_EQ(modeOf(data() / "kortav"), 0750u);
#endif

    // A relative program folder given as an option is made under the current folder, both levels
    // of it, but unlike the user's data folder it gets no A diskette folder.
    const FolderPlan given = planFolders({"deep/mine", ""}, env(), current());
    EXPECT_EQ(createFolders(given), "");
    EXPECT_TRUE(fs::is_directory(current() / "deep" / "mine"));
    EXPECT_FALSE(fs::exists(given.folders.diskette));
}

TEST_F(FolderPlanTest, AProgramFolderThatCannotBeMadeIsReported) {
    writeSettings(dir() / "file", "not a folder");
    // One plan names the file as the program folder, the other leaves the default but points the
    // data home at the file; both errors must name the file.
    for (const FolderOptions& options : {FolderOptions{dir() / "file", ""}, FolderOptions{}}) {
        UserEnvironment e = env();
        e.dataHome = dir() / "file";
        const FolderPlan plan = planFolders(options, e, current());
        const std::string error = createFolders(plan);
        EXPECT_NE(error.find((dir() / "file").string()), std::string::npos) << error;
    }
}

// What a clerk reads in the message box when the program cannot start: the settings file with
// the line to mend, or the folder and where it came from, so the box alone says what to fix.
TEST_F(FolderPlanTest, WhatStopsTheStartIsToldWithTheFileAndLineOrTheFolder) {
    const fs::path file = config() / "kortav" / "kortav.conf";
    const fs::path blocker = dir() / "blocker";  // a plain file where a folder is wanted
    writeSettings(blocker, "not a folder");
    // The shared closing advice and heading that the expected messages below are built from.
    const std::string settingsLineAdvice =
        "\n\nCorrect or remove that line, then start KOR TAV again. The file may set program-folder and "
        "diskette-folder, as \"key = value\".";
    const std::string folderHead =
        "KOR TAV cannot start: it cannot make or use the folder it keeps its files in.\n\n";
    struct Case {
        const char* what;
        std::optional<std::string> settings;
        FolderOptions options;
        fs::path xdgData;  // XDG_DATA_HOME, when not the usual temporary folder
        std::string line, message;
    };
    const std::vector<Case> cases = {
        {"an unknown key",
         "# office\nprogram-folder = ~/office\nfloppy = /mnt\n",
         {},
         {},
         "kortav: " + file.string() + " line 3: unknown key \"floppy\"",
         "KOR TAV cannot start: a line of its settings file is wrong.\n\n" + file.string() +
             " line 3: unknown key \"floppy\"" + settingsLineAdvice},
        {"a line without =",
         "\ndiskette-folder /media/stick\n",
         {"mine", ""},
         {},
         "kortav: " + file.string() + " line 2: \"key = value\" expected",
         "KOR TAV cannot start: a line of its settings file is wrong.\n\n" + file.string() +
             " line 2: \"key = value\" expected" + settingsLineAdvice},
        {"the settings' program folder cannot be made",
         "program-folder = " + (blocker / "tav").string() + "\n",
         {},
         {},
         "kortav: cannot use the folder " + (blocker / "tav").string() + ": Not a directory",
         folderHead + (blocker / "tav").string() +
             ": Not a directory\n\nThe folder is program-folder in the settings file " + file.string() +
             ": correct it there, then start KOR TAV again."},
        {"the user's data folder cannot be made",
         std::nullopt,
         {},
         blocker,
         "kortav: cannot use the folder " + (blocker / "kortav").string() + ": Not a directory",
         folderHead + (blocker / "kortav").string() +
             ": Not a directory\n\nAsk whoever looks after this computer to let you write there, then start "
             "KOR TAV again."},
        {"--program-folder cannot be made",
         std::nullopt,
         {blocker / "tav", ""},
         {},
         "kortav: cannot use the folder " + (blocker / "tav").string() + ": Not a directory",
         folderHead + (blocker / "tav").string() +
             ": Not a directory\n\nStart KOR TAV with a --program-folder you can write in."},
    };
    // planRefusal comes first, so a faulty settings line refuses the start before any folder is
    // made; only a clean plan reaches createFolders, whose error folderRefusal turns into the line
    // and the message. The message's closing advice depends on where the folder came from: the
    // settings file, the user's data folder or the option.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config());
        if (c.settings) writeSettings(file, *c.settings);
        UserEnvironment e = env();
        // The data home is replaced only when a case gives one, as the blocked data folder case
        // does.
        if (!c.xdgData.empty()) e.dataHome = c.xdgData;
        const FolderPlan plan = planFolders(c.options, e, current());
        StartRefusal refusal = planRefusal(plan);
        if (refusal.empty()) refusal = folderRefusal(plan, createFolders(plan));
        EXPECT_EQ(refusal.line, c.line);
        EXPECT_EQ(refusal.message, c.message);
    }
    // A sound plan, with no settings file and folders that can be made, gives an empty refusal
    // from both steps.
    fs::remove_all(config());
    const FolderPlan sound = planFolders({}, env(), current());
    EXPECT_TRUE(planRefusal(sound).empty());
    EXPECT_TRUE(folderRefusal(sound, createFolders(sound)).empty());
}

}  // namespace
}  // namespace tav::platform
