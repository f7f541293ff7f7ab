#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command line, its standard error joined to its output.
Outcome run(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        r.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height from a PNG's header chunk; 0 x 0 when it is no PNG.
std::pair<unsigned, unsigned> pngSize(const fs::path& p) {
    const std::string bytes = readFile(p);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// The build installed once into a temporary prefix, shared by the tests below.
class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new fs::path(testing::makeTempFolder() / "prefix");
        install_ = new Outcome(run(std::string(TAV_CMAKE) + " --install " + quoted(TAV_BUILD_DIR) +
                                   " --prefix " + quoted(*prefix_)));
    }
    static void TearDownTestSuite() {
        testing::removeTempFolder(prefix_->parent_path());
        delete prefix_;
        delete install_;
    }
    void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out; }

    static const fs::path& prefix() { return *prefix_; }

  private:
    static inline fs::path* prefix_ = nullptr;
    static inline Outcome* install_ = nullptr;
};

TEST_F(Installed, EveryFileOfTheProductIsInItsPlace) {
    const std::vector<std::string> expected = {
        "bin/kortav",
        "share/applications/kortav.desktop",
        "share/icons/hicolor/scalable/apps/kortav.svg",
        "share/icons/hicolor/48x48/apps/kortav.png",
        "share/icons/hicolor/128x128/apps/kortav.png",
        "share/metainfo/org.kortav.kortav.metainfo.xml",
        "share/man/man1/kortav.1.gz",
        "share/doc/kortav/README.md",
        "share/doc/kortav/docs/choices.md",
        "share/doc/kortav/copyright",
        "share/doc/kortav/changelog.gz",
    };
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(prefix()))
        if (!entry.is_directory()) found.insert(fs::relative(entry.path(), prefix()).string());
    EXPECT_EQ(found, std::set<std::string>(expected.begin(), expected.end()));

    EXPECT_EQ(modeOf(prefix() / "bin/kortav") & 0111, 0111u);
    EXPECT_EQ(pngSize(prefix() / "share/icons/hicolor/48x48/apps/kortav.png"), std::make_pair(48u, 48u));
    EXPECT_EQ(pngSize(prefix() / "share/icons/hicolor/128x128/apps/kortav.png"), std::make_pair(128u, 128u));
    EXPECT_NE(readFile(prefix() / "share/icons/hicolor/scalable/apps/kortav.svg").find("<svg"),
              std::string::npos);
}

TEST_F(Installed, TheInstalledProgramRunsAndShowsItsVersion) {
    const Outcome version = run(quoted(prefix() / "bin/kortav") + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kortav ") + TAV_VERSION_TEXT + "\n");
}

TEST_F(Installed, TheMenuEntryAndTheAppStreamDataPassTheirValidators) {
    const fs::path desktop = prefix() / "share/applications/kortav.desktop";
    const Outcome entry = run("desktop-file-validate " + quoted(desktop));
    EXPECT_EQ(entry.status, 0) << entry.out;
    EXPECT_EQ(entry.out, "");
    const std::string text = readFile(desktop);
    for (const char* line :
         {"\nName=KOR TAV\n", "\nExec=kortav\n", "\nIcon=kortav\n", "\nCategories=Office;Finance;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    const Outcome meta = run("appstreamcli validate --pedantic --no-net " +
                             quoted(prefix() / "share/metainfo/org.kortav.kortav.metainfo.xml"));
    EXPECT_EQ(meta.status, 0) << meta.out;
    EXPECT_NE(readFile(prefix() / "share/metainfo/org.kortav.kortav.metainfo.xml")
                  .find("<launchable type=\"desktop-id\">kortav.desktop</launchable>"),
              std::string::npos);
}

// The pictures the AppStream data names are the ones in packaging/screenshots, at the sizes it
// gives, so a picture taken again at another size cannot leave the data behind.
TEST_F(Installed, TheAppStreamPicturesAreInTheTreeAtTheirSizes) {
    const std::string meta = readFile(prefix() / "share/metainfo/org.kortav.kortav.metainfo.xml");
    const std::regex image(R"re(<image type="source" width="([0-9]+)" height="([0-9]+)">https://[^<]*/([^/<]+)</image>)re");
    int pictures = 0;
    for (std::sregex_iterator it(meta.begin(), meta.end(), image), end; it != end; ++it, ++pictures) {
        const fs::path file = fs::path(TAV_SOURCE_DIR) / "packaging/screenshots" / (*it)[3].str();
        SCOPED_TRACE(file);
        EXPECT_EQ(pngSize(file), std::make_pair(static_cast<unsigned>(std::stoul((*it)[1].str())),
                                                static_cast<unsigned>(std::stoul((*it)[2].str()))));
    }
    EXPECT_GE(pictures, 1) << meta;
    EXPECT_NE(meta.find("<screenshot type=\"default\">"), std::string::npos);
}

// The manual page names every option --help lists, so a new option cannot go undocumented.
TEST_F(Installed, TheManualPageNamesEveryOptionOfTheHelp) {
    const Outcome help = run("env -i HOME=/nonexistent " + quoted(prefix() / "bin/kortav") + " --help");
    ASSERT_EQ(help.status, 0) << help.out;
    const Outcome page = run("gzip -dc " + quoted(prefix() / "share/man/man1/kortav.1.gz"));
    ASSERT_EQ(page.status, 0) << page.out;
    // The page writes a dash in an option as "\-".
    const std::string man = std::regex_replace(page.out, std::regex(R"(\\-)"), "-");
    // Every option anywhere in the help, and every command of its list of commands.
    const std::regex option(R"(--[a-z][a-z-]*)");
    std::set<std::string> options;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it)
        options.insert(it->str());
    EXPECT_TRUE(options.count("--program-folder") && options.count("--diskette-folder")) << help.out;
    for (const std::string& o : options)
        EXPECT_NE(man.find(o), std::string::npos) << o << " is not in the page";
    const auto listed = help.out.find("\nCommands");
    ASSERT_NE(listed, std::string::npos) << help.out;
    const std::string commandList = help.out.substr(listed);
    const std::regex command(R"(\n  ([a-z]+) )");
    std::set<std::string> commands;
    for (std::sregex_iterator it(commandList.begin(), commandList.end(), command), end; it != end; ++it)
        commands.insert((*it)[1].str());
    EXPECT_TRUE(commands.count("import") && commands.count("diff")) << commandList;
    for (const std::string& c : commands) {
        const bool entry = man.find("\n.SS " + c + "\n") != std::string::npos ||
                           man.find("\n.B " + c + " ") != std::string::npos ||
                           man.find("\n.BI " + c + " ") != std::string::npos ||
                           man.find("\n.BR " + c + " ") != std::string::npos;
        EXPECT_TRUE(entry) << c << " has no entry in the page";
    }
    for (const char* section : {".SH FILES", ".SH \"EXIT STATUS\"", ".SH EXAMPLES", ".SH \"KEPT TABLES\""})
        EXPECT_NE(man.find(section), std::string::npos) << section;
    EXPECT_NE(man.find(std::string("kortav ") + TAV_VERSION_TEXT), std::string::npos);
}

// What the manual says of one command: the options it explains (each the tag of an item) and
// the exit codes it lists after "Exit status:".
struct ManualEntry {
    std::set<std::string> options;
    std::set<std::string> codes;
};

// The page's commands, each a subsection ".SS NAME", with the page's "\-" read as "-".
std::map<std::string, ManualEntry> manualCommands(const std::string& page) {
    std::map<std::string, ManualEntry> commands;
    ManualEntry* entry = nullptr;
    bool exitCodes = false;
    std::string previous;
    std::stringstream lines(std::regex_replace(page, std::regex(R"(\\-)"), "-"));
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (std::string line; std::getline(lines, line); previous = line) {
        if (line.rfind(".SH", 0) == 0) entry = nullptr;
        if (line.rfind(".SS ", 0) == 0) {
            entry = &commands[line.substr(4)];
            exitCodes = false;
        }
        if (entry == nullptr) continue;
        if (line == "Exit status:") exitCodes = true;
        if (previous != ".TP") continue;
        std::smatch code;
        if (exitCodes && std::regex_match(line, code, std::regex(R"(\.B ([0-9]+))"))) {
            entry->codes.insert(code[1].str());
        } else if (!exitCodes) {
            for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
                entry->options.insert(it->str());
        }
    }
    return commands;
}

// Each command's --help and its subsection of the page give the same options, and the page gives
// every exit code the help gives: an option added, renamed or dropped on one side shows.
TEST_F(Installed, TheManualExplainsEachCommandsOptionsAndExitCodesAsItsHelpDoes) {
    const std::string kortav = "env -i HOME=/nonexistent " + quoted(prefix() / "bin/kortav");
    const Outcome help = run(kortav + " --help");
    ASSERT_EQ(help.status, 0) << help.out;
    const Outcome page = run("gzip -dc " + quoted(prefix() / "share/man/man1/kortav.1.gz"));
    ASSERT_EQ(page.status, 0) << page.out;
    const std::map<std::string, ManualEntry> manual = manualCommands(page.out);

    const auto listed = help.out.find("\nCommands");
    ASSERT_NE(listed, std::string::npos) << help.out;
    const std::string commandList = help.out.substr(listed);
    std::set<std::string> commands;
    const std::regex command(R"(\n  ([a-z]+) )");
    for (std::sregex_iterator it(commandList.begin(), commandList.end(), command), end; it != end; ++it)
        commands.insert((*it)[1].str());
    ASSERT_TRUE(commands.count("generate") && commands.count("describe")) << commandList;
    // Options that go before any command, explained once under OPTIONS.
    const std::set<std::string> before = {"--help", "--program-folder", "--diskette-folder", "--password-file"};
    for (const std::string& name : commands) {
        SCOPED_TRACE(name);
        const Outcome own = run(kortav + " " + name + " --help");
        ASSERT_EQ(own.status, 0) << own.out;
        std::set<std::string> options;
        const std::regex option(R"(--[a-z][a-z-]*)");
        for (std::sregex_iterator it(own.out.begin(), own.out.end(), option), end; it != end; ++it)
            if (!before.count(it->str())) options.insert(it->str());
        std::set<std::string> codes;
        const auto status = own.out.find("Exit status:");
        if (status != std::string::npos) {
            const std::string sentence = own.out.substr(status, own.out.find(".\n", status) - status);
            const std::regex code(R"([:,] ([0-9]+) )");
            for (std::sregex_iterator it(sentence.begin(), sentence.end(), code), end; it != end; ++it)
                codes.insert((*it)[1].str());
            EXPECT_FALSE(codes.empty()) << sentence;
        }

        const auto entry = manual.find(name);
        ASSERT_NE(entry, manual.end()) << "the page has no subsection .SS " << name;
        EXPECT_EQ(entry->second.options, options) << "the options the page explains, and those of:\n" << own.out;
        for (const char* always : {"0", "1", "2"}) EXPECT_TRUE(entry->second.codes.count(always)) << always;
        for (const std::string& code : codes)
            EXPECT_TRUE(entry->second.codes.count(code)) << "exit status " << code << " is not in the page";
    }
    EXPECT_EQ(manual.size(), commands.size()) << "a subsection of the page is no command";
}

// The version stands once, in the project() line of the top CMakeLists.txt, and the release date
// is SOURCE_DATE_EPOCH's when set: a copy of the project with that one line changed, configured
// with a date, makes every versioned file and --version's definition say the new version and date.
TEST(Version, OneLineChangesTheVersionEverywhere) {
    const fs::path source = TAV_SOURCE_DIR;
    const fs::path root = testing::makeTempFolder();
    const fs::path copy = root / "source";
    fs::create_directories(copy);
    // The tree without its build folders, packages and history.
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0 || entry.path().extension() == ".deb") continue;
        fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
    }
    std::string lists = readFile(copy / "CMakeLists.txt");
    const std::string was = std::string("project(kortav VERSION ") + TAV_VERSION_TEXT + " ";
    const std::string version = std::string(TAV_VERSION_TEXT) == "1.0.1" ? "1.0.2" : "1.0.1";
    ASSERT_NE(lists.find(was), std::string::npos) << "the project() line has no version " << TAV_VERSION_TEXT;
    lists.replace(lists.find(was), was.size(), "project(kortav VERSION " + version + " ");
    std::ofstream(copy / "CMakeLists.txt", std::ios::trunc) << lists;

    // 1 March 2027, 09:30 UTC.
    const fs::path build = root / "build";
    const Outcome configure = run("SOURCE_DATE_EPOCH=1803893400 " + std::string(TAV_CMAKE) + " -S " + quoted(copy) +
                                  " -B " + quoted(build) + " -DTAV_BUILD_TESTS=OFF");
    ASSERT_EQ(configure.status, 0) << configure.out;

    struct Versioned {
        fs::path file;
        std::string says;
    };
    const std::vector<Versioned> files = {
        {"packaging/changelog", "kortav (" + version + ") unstable; urgency=medium\n"},
        {"packaging/changelog", "  Mon, 01 Mar 2027 09:30:00 +0000\n"},
        {"packaging/org.kortav.kortav.metainfo.xml", "<release version=\"" + version + "\" date=\"2027-03-01\">"},
        {"packaging/kortav.1", ".TH KORTAV 1 \"March 2027\" \"kortav " + version + "\" \"User Commands\"\n"},
        {"CMakeFiles/kortav.dir/flags.make", "-DTAV_VERSION=\\\"" + version + "\\\""},
        {"CPackConfig.cmake", "set(CPACK_PACKAGE_VERSION \"" + version + "\")"},
    };
    for (const Versioned& v : files) {
        SCOPED_TRACE(v.file);
        const std::string text = readFile(build / v.file);
        EXPECT_NE(text.find(v.says), std::string::npos) << text;
        EXPECT_EQ(text.find(TAV_VERSION_TEXT), std::string::npos) << "the old version is still there";
    }
    EXPECT_EQ(run("gzip -dc " + quoted(build / "packaging/changelog.gz")).out, readFile(build / "packaging/changelog"));
    EXPECT_EQ(run("gzip -dc " + quoted(build / "packaging/kortav.1.gz")).out, readFile(build / "packaging/kortav.1"));
    testing::removeTempFolder(root);
}

// The Debian packages that own each of `files`; a file no package owns is left out. dpkg records
// a library under the folder its package ships it in, which on a merged /usr may be /lib or
// /usr/lib, so each file is asked for under both, in one call.
std::map<fs::path, std::set<std::string>> owners(const std::vector<fs::path>& files) {
    std::map<fs::path, fs::path> asked;  // the name asked for, and the file it stands for
    for (const fs::path& file : files) {
        std::error_code ec;
        for (const fs::path& name : {file, fs::canonical(file, ec)}) {
            const std::string text = name.string();
            if (text.empty()) continue;
            asked.emplace(name, file);
            if (text.rfind("/usr/lib/", 0) == 0) asked.emplace(text.substr(4), file);
            if (text.rfind("/lib/", 0) == 0) asked.emplace("/usr" + text, file);
        }
    }
    std::string command = "dpkg-query -S";
    for (const auto& entry : asked) command += " " + quoted(entry.first);
    // Its status is 1 whenever one of the names is owned by no package, which is expected here.
    const Outcome found = run(command);
    std::map<fs::path, std::set<std::string>> result;
    std::stringstream lines(found.out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": /");
        if (colon == std::string::npos || line.rfind("diversion ", 0) == 0) continue;
        const auto it = asked.find(line.substr(colon + 2));
        if (it == asked.end()) continue;
        std::stringstream list(line.substr(0, colon));
        for (std::string package; std::getline(list >> std::ws, package, ',');)
            result[it->second].insert(package.substr(0, package.find(':')));
    }
    return result;
}

// A clean machine gets the package's Depends and what they pull in, nothing more. The fonts are
// loaded at run time, the platform plugin is opened by Qt and the print service's library by the
// first print job, so dpkg-shlibdeps finds none of them: the package that brings each one on this
// machine must be named in Depends, or be the package of a library the program links (which
// dpkg-shlibdeps names).
TEST_F(Installed, WhatTheProgramLoadsAtRunTimeComesWithThePackage) {
    if (run("dpkg-query --version").status != 0 || run("fc-match --version").status != 0)
        GTEST_SKIP() << "needs dpkg and fontconfig";
    std::set<std::string> depends;
    std::stringstream list(TAV_PACKAGE_DEPENDS);
    for (std::string entry; std::getline(list >> std::ws, entry, ',');)
        depends.insert(entry.substr(0, entry.find_first_of(" (|")));
    const Outcome ldd = run("ldd " + quoted(prefix() / "bin/kortav"));
    ASSERT_EQ(ldd.status, 0) << ldd.out;
    std::vector<fs::path> libraries;
    const std::regex library(R"(=> (/\S+))");
    for (std::sregex_iterator it(ldd.out.begin(), ldd.out.end(), library), end; it != end; ++it)
        libraries.emplace_back((*it)[1].str());
    std::set<std::string> linked;
    for (const auto& entry : owners(libraries)) linked.insert(entry.second.begin(), entry.second.end());
    EXPECT_TRUE(linked.count("libqt6gui6") && linked.count("libsqlite3-0")) << ldd.out;

    struct Piece {
        const char* what;
        fs::path file;
    };
    // Without a desktop's own theme Qt draws the windows in "Sans Serif"; the reports ask for
    // Arial and take the face that stands for it.
    const std::vector<Piece> pieces = {
        {"the windows' font", run("fc-match -f '%{file}' 'Sans Serif'").out},
        {"the reports' Arial", run("fc-match -f '%{file}' Arial").out},
        {"the desktop's platform plugin", TAV_DESKTOP_PLUGIN},
        {"the print service's library",
         run("ldconfig -p | sed -n 's/^[[:space:]]*libcups[.]so[.]2 (.*x86-64.*) => //p' | head -1 | tr -d '\\n'").out},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.what);
        if (piece.file.empty()) continue;
        const std::set<std::string> from = owners({piece.file})[piece.file];
        ASSERT_FALSE(from.empty()) << piece.file << " belongs to no package";
        const bool brought = std::any_of(from.begin(), from.end(), [&](const std::string& p) {
            return depends.count(p) > 0 || linked.count(p) > 0;
        });
        EXPECT_TRUE(brought) << piece.file << " comes with " << *from.begin()
                             << ", which the package does not depend on (Depends: " << TAV_PACKAGE_DEPENDS
                             << ")";
    }
}

// The installed program started as from the menu, with the home, data and config folders of the
// environment pointed at temporary folders.
class InstalledFolders : public Installed {
  protected:
    void SetUp() override {
        Installed::SetUp();
        root_ = testing::makeTempFolder();
    }
    void TearDown() override { testing::removeTempFolder(root_); }

    fs::path home() const { return root_ / "home"; }
    fs::path data() const { return root_ / "data"; }
    fs::path config() const { return root_ / "config"; }
    fs::path cwd() const { return root_ / "cwd"; }

    Outcome kortav(const std::string& arguments) const {
        fs::create_directories(cwd());
        // A run that opens its login window never ends by itself: the time limit ends it.
        return run("cd " + quoted(cwd()) + " && env -i PATH=/usr/bin:/bin HOME=" + quoted(home()) +
                   " XDG_DATA_HOME=" + quoted(data()) + " XDG_CONFIG_HOME=" + quoted(config()) +
                   " QT_QPA_PLATFORM=offscreen timeout 60 " + quoted(prefix() / "bin/kortav") + " " +
                   arguments);
    }
    // The folder --help gives for one of its "where" lines, e.g. "pass.txt".
    static std::string where(const std::string& help, const std::string& what) {
        std::smatch m;
        const std::regex line("\\n  " + what + " +([^\\n]*)");
        return std::regex_search(help, m, line) ? m[1].str() : "(" + what + " not listed)";
    }

  private:
    fs::path root_;
};

TEST_F(InstalledFolders, HelpSaysWhereEachFileIsForEachWayOfChoosingTheFolders) {
    struct Case {
        const char* what;
        const char* settings;  // kortav.conf, or nullptr for none
        std::string arguments;
        fs::path program, passFolder, diskette;
    };
    const fs::path D = data() / "kortav";
    const std::vector<Case> cases = {
        {"no option", nullptr, "", D, D, D / "A"},
        {"--program-folder", nullptr, "--program-folder mine", cwd() / "mine", cwd(), cwd() / "mine" / "A"},
        {"the settings file", "program-folder = ~/office\ndiskette-folder = /media/stick\n", "",
         home() / "office", home() / "office", "/media/stick"},
        {"an option over the settings file", "program-folder = ~/office\ndiskette-folder = /media/stick\n",
         "--diskette-folder /mnt/a --program-folder mine", cwd() / "mine", cwd(), "/mnt/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config());
        if (c.settings) {
            fs::create_directories(config() / "kortav");
            std::ofstream(config() / "kortav" / "kortav.conf") << c.settings;
        }
        const Outcome help = kortav(c.arguments + " --help");
        ASSERT_EQ(help.status, 0) << help.out;
        EXPECT_EQ(where(help.out, "program folder"), c.program.string());
        EXPECT_EQ(where(help.out, "pass.txt"), (c.passFolder / "pass.txt").string());
        EXPECT_EQ(where(help.out, "tavdata.db"), (c.program / "tavdata.db").string());
        EXPECT_EQ(where(help.out, "diskette folder"), c.diskette.string());
        EXPECT_EQ(where(help.out, "settings file"),
                  (config() / "kortav" / "kortav.conf").string() + (c.settings ? "" : " (not there)"));
        EXPECT_FALSE(fs::exists(D)) << "--help made a folder";
    }
}

TEST_F(InstalledFolders, StartedWithoutOptionsItMakesTheUsersOwnFolder) {
    const Outcome list = kortav("--kept-tables");
    EXPECT_EQ(list.status, 0) << list.out;
    EXPECT_EQ(modeOf(data() / "kortav"), 0700u);
    EXPECT_EQ(modeOf(data() / "kortav" / "A"), 0700u);
    EXPECT_TRUE(fs::is_empty(cwd())) << "wrote into the current folder";
}

TEST_F(InstalledFolders, AFaultySettingsFileStopsTheProgramWithItsLine) {
    fs::create_directories(config() / "kortav");
    std::ofstream(config() / "kortav" / "kortav.conf")
        << "# mine\nprogram-folder = ~/office\nfloppy = /mnt\n";
    // A command, and the run that would open the login window (which shows the line in a message
    // box where there is a screen; offscreen nobody could answer it).
    for (const char* arguments : {"--kept-tables", ""}) {
        SCOPED_TRACE(arguments);
        const Outcome run = kortav(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "kortav: " + (config() / "kortav" / "kortav.conf").string() +
                               " line 3: unknown key \"floppy\"\n");
        EXPECT_FALSE(fs::exists(home() / "office"));
    }
}

}  // namespace
}  // namespace tav
