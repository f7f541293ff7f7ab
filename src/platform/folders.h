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

// Creates the program folder when missing, and for the user's data folder its A: every folder
// made, at every level, readable by the owner only whatever the umask; a folder that exists is
// left as it is. Returns the failure, empty on success.
std::string createFolders(const FolderPlan& plan);

// Whether the planned folders may be made without asking. The user's data folder is the
// program's own and is made at the first start; a program folder someone named (--program-folder
// or the settings file) that is not there may be a disk not attached or a typing error, so it is
// made only when the user says so: --create-folder, or Yes to the window's question.
struct FolderDecision {
    bool ask = false;              // the named program folder is missing and was not allowed
    std::filesystem::path folder;  // the program folder
    std::string question;          // the window's question (default No)
    std::string line;              // for standard error when it is not made
};

FolderDecision decideFolders(const FolderPlan& plan, bool createAllowed);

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

// For a run that cannot ask (a command, or no screen to ask on): the decision's refusal when it
// would have asked, else the folders made and the failure, if any.
StartRefusal makeFoldersWithoutAsking(const FolderPlan& plan, const FolderDecision& decision);

// The folder's entry named `name` compared without regard to case, as the names of the files the
// program keeps are compared; `folder / name` itself when it exists or when there is none.
std::filesystem::path entryIgnoringCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace tav::platform
