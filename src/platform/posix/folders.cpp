/*
 * Supplies the POSIX half of the folder rules: home, data and settings folders from the
 * environment, the account name, the help text, and a folder path made level by level with mode
 * 0700. userDataFolder and settingsFile fall back to paths under home when the XDG variable is not
 * absolute, so a value of "data" or an unset one gives ~/.local/share/kortav.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/system_half.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

fs::path variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives an empty path, and an empty path is not absolute, so the fallback
    // applies.
    return value ? fs::path(value) : fs::path();
}

}  // namespace

std::string createOwnerOnlyFolders(const fs::path& folder) {
    fs::path built;
    // Each level from the first part down is tried. An existing one (EEXIST) is left as it is, and
    // one made here is chmod'ed so the umask cannot change its mode.
    for (const fs::path& part : folder) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) == 0) {
            if (::chmod(built.c_str(), 0700) != 0) return built.string() + ": " + std::strerror(errno);
        } else if (errno != EEXIST) {
            return built.string() + ": " + std::strerror(errno);
        }
    }
    std::error_code ec;
    // The last level may already exist as a file, where mkdir still gives EEXIST, so this check
    // catches it.
    if (!fs::is_directory(folder, ec)) return folder.string() + ": not a folder";
    return {};
}

UserEnvironment UserEnvironment::ofProcess() {
    UserEnvironment env{variable("HOME"), variable("XDG_DATA_HOME"), variable("XDG_CONFIG_HOME")};
    if (env.home.empty()) {
        // The password entry is looked up by the real user id, while systemAccountName uses the
        // effective one.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) env.home = user->pw_dir;
    }
    return env;
}

const char* const kUserFoldersHelp =
    "Without --program-folder the program folder is program-folder in the settings file, else\n"
    "$XDG_DATA_HOME/kortav (~/.local/share/kortav), made readable by you only, and pass.txt (the\n"
    "users) is read from it. The diskette folder is --diskette-folder, else diskette-folder in\n"
    "the settings file, else A in the program folder. The settings file is\n"
    "$XDG_CONFIG_HOME/kortav/kortav.conf (~/.config/kortav/kortav.conf), lines of \"key = value\";\n"
    "options on the command line win over it. See man kortav.\n";

std::string systemAccountName() {
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_name) return user->pw_name;
    // An id with no password entry is given as its number, for example "1001".
    return std::to_string(::geteuid());
}

// A relative XDG variable is to be ignored, as the base directory rules say.
fs::path userDataFolder(const UserEnvironment& env) {
    const fs::path base = env.dataHome.is_absolute() ? env.dataHome : env.home / ".local" / "share";
    return base / "kortav";
}

fs::path settingsFile(const UserEnvironment& env) {
    const fs::path base = env.configHome.is_absolute() ? env.configHome : env.home / ".config";
    return base / "kortav" / "kortav.conf";
}

}  // namespace tav::platform
