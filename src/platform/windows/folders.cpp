/*
 * Finds this user's folders on Windows from the environment and creates owner-only folders.
 * UserEnvironment::ofProcess reads the profile and app-data variables, falling back from
 * USERPROFILE to HOMEDRIVE joined with HOMEPATH. userDataFolder and settingsFile use the app-data
 * values when they are absolute and otherwise derive them from the home folder.
 * createOwnerOnlyFolders walks the path one component at a time, creating each missing folder with
 * owner-only security.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <system_error>

#include "platform/system_half.h"
#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

fs::path variable(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    // An unset variable gives an empty path, which the callers take as absent.
    return value ? fs::path(value) : fs::path();
}

}  // namespace

std::string createOwnerOnlyFolders(const fs::path& folder) {
    win::OwnerOnly security(win::OwnerOnly::Kind::Folder);
    fs::path built;
    // Example: C:\a\b builds "C:", "C:\", "C:\a" and "C:\a\b"; the first two are skipped.
    for (const fs::path& part : folder) {
        built /= part;
        // The drive ("C:") and the root above it are there already.
        if (!built.has_relative_path()) continue;
        if (::CreateDirectoryW(built.c_str(), security.attributes())) continue;
        const DWORD error = ::GetLastError();
        // An existing folder keeps its own security; a file at the name also reports this error
        // and is caught by the check below.
        if (error == ERROR_ALREADY_EXISTS) continue;
        return built.string() + ": " +
               std::generic_category().message(win::errnoOf(win::whyNotMadeIn(built.parent_path(), error)));
    }
    std::error_code ec;
    // Catches a final name that exists but is not a folder, since creation only reported it as
    // existing.
    if (!fs::is_directory(folder, ec)) return folder.string() + ": not a folder";
    return {};
}

UserEnvironment UserEnvironment::ofProcess() {
    UserEnvironment env{variable(L"USERPROFILE"), variable(L"LOCALAPPDATA"), variable(L"APPDATA")};
    if (env.home.empty()) {
        const fs::path drive = variable(L"HOMEDRIVE");
        const fs::path path = variable(L"HOMEPATH");
        // Example: HOMEDRIVE "C:" and HOMEPATH "\Users\x" give "C:\Users\x"; either one missing
        // leaves home empty.
        if (!drive.empty() && !path.empty()) env.home = drive.string() + path.string();
    }
    return env;
}

const char* const kUserFoldersHelp =
    "Without --program-folder the program folder is program-folder in the settings file, else\n"
    "%LOCALAPPDATA%\\kortav, made readable by you only, and pass.txt (the users) is read from it.\n"
    "The diskette folder is --diskette-folder (a folder or a drive, A:\\), else diskette-folder in\n"
    "the settings file, else A in the program folder. The settings file is\n"
    "%APPDATA%\\kortav\\kortav.conf, lines of \"key = value\"; options on the command line win\n"
    "over it.\n";

std::string systemAccountName() {
    wchar_t name[257] = {};
    DWORD size = sizeof name / sizeof name[0];
    // If GetUserNameW fails, the USERNAME variable is used, which may be empty.
    if (::GetUserNameW(name, &size)) return fs::path(name).string();
    return variable(L"USERNAME").string();
}

fs::path userDataFolder(const UserEnvironment& env) {
    // An empty or relative LOCALAPPDATA is not used; home\AppData\Local stands in for it.
    const fs::path base = env.dataHome.is_absolute() ? env.dataHome : env.home / "AppData" / "Local";
    return base / "kortav";
}

fs::path settingsFile(const UserEnvironment& env) {
    // The same rule for APPDATA, falling back to home\AppData\Roaming.
    const fs::path base = env.configHome.is_absolute() ? env.configHome : env.home / "AppData" / "Roaming";
    return base / "kortav" / "kortav.conf";
}

}  // namespace tav::platform
