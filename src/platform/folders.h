#pragma once

#include <filesystem>
#include <string>

namespace tav::platform {

// The three folders the program works with, passed in explicitly so no screen reads globals.
struct Folders {
    std::filesystem::path program;   // empdet.txt, tavdata.db, BACKUP and the generated files
    std::filesystem::path working;   // pass.txt
    std::filesystem::path diskette;  // stands for drive A:
};

// The current folder as program and working folder, its "A" as the diskette: "--program-folder .".
Folders defaultFolders();

// The folders asked for on the command line; empty when not given.
struct FolderOptions {
    std::filesystem::path program;
    std::filesystem::path diskette;
};

// The environment the per-user folders come from; a variable that is not set is empty.
struct UserEnvironment {
    std::filesystem::path home;
    std::filesystem::path dataHome;    // where programs keep this user's data
    std::filesystem::path configHome;  // where programs keep this user's settings

    // POSIX: HOME (or the password database's home when HOME is not set), XDG_DATA_HOME,
    // XDG_CONFIG_HOME. Windows: USERPROFILE, LOCALAPPDATA (the data stays on this machine),
    // APPDATA (the settings roam with the user).
    static UserEnvironment ofProcess();
};

// Where the program folder and the settings file are when no option names them, for --help.
extern const char* const kUserFoldersHelp;

// The name of the system account this process runs as (its number when it has none): who made
// a change that no login of the program's stands behind.
std::string systemAccountName();

// dataHome/kortav, or ~/.local/share/kortav (Windows: ~/AppData/Local/kortav) when dataHome is
// not an absolute path.
std::filesystem::path userDataFolder(const UserEnvironment& env);
// configHome/kortav/kortav.conf, or ~/.config/kortav/kortav.conf (Windows:
// ~/AppData/Roaming/kortav/kortav.conf).
std::filesystem::path settingsFile(const UserEnvironment& env);

// Where each folder comes from: the command line wins over the settings file, which wins over
// the defaults. Without --program-folder the program folder is the settings file's, else the
// user's data folder, and pass.txt lives in it; with --program-folder pass.txt stays in the
// current folder. The diskette folder is the one given, else A in the program folder.
enum class PlanFault { None, SettingsLine, SettingsUnreadable, NoHome };

struct FolderPlan {
    Folders folders;
    std::filesystem::path settings;    // the settings file looked for (it may not exist)
    bool userData = false;             // the program folder is the user's data folder
    bool programFromSettings = false;  // the program folder is the settings file's
    bool defaultDiskette = false;      // the diskette folder is A in the program folder
    PlanFault fault = PlanFault::None;
    std::string error;  // why the folders cannot be planned; nothing else is set then
};

FolderPlan planFolders(const FolderOptions& options, const UserEnvironment& env,
                       const std::filesystem::path& current);

// Creates the program folder when missing; the user's data folder and its A are created readable
// by the owner only, as are the missing folders above it. Returns the failure, empty on success.
std::string createFolders(const FolderPlan& plan);

// What stops the program before its login window: `line` for standard error, `message` for the
// message box that a clerk who started the program from the menu sees instead, with the same
// facts (the settings file and its line, or the folder) and what to do. Empty when nothing does.
struct StartRefusal {
    std::string line;
    std::string message;
    bool empty() const { return line.empty(); }
};

// The plan's fault, if it has one.
StartRefusal planRefusal(const FolderPlan& plan);
// The failure createFolders returned for this plan.
StartRefusal folderRefusal(const FolderPlan& plan, const std::string& error);

// The folder's entry named `name` compared without regard to case, as the names of the files the
// program keeps are compared; `folder / name` itself when it exists or when there is none.
std::filesystem::path entryIgnoringCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace tav::platform
