/*
 * Parses a settings file line by line into the two folder paths, stopping at the first line it
 * refuses. Each accepted value is resolved against the home folder by inHome. A refused line
 * clears the settings already read and records the message and the line number.
 */
#include "platform/settings_file.h"

#include <fstream>
#include <system_error>

#include "text/strings.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

fs::path inHome(const std::string& value, const fs::path& home) {
    // "~" alone is home and "~/x" is home/x; a form such as "~name" is just relative, giving
    // home/"~name".
    if (value == "~") return home;
    if (value.rfind("~/", 0) == 0) return home / value.substr(2);
    const fs::path p(value);
    return p.is_absolute() ? p : home / p;
}

}  // namespace

SettingsRead readSettings(const fs::path& file, const fs::path& home) {
    SettingsRead out;
    std::error_code ec;
    // A file whose existence cannot be checked counts as missing: empty settings and no error.
    if (!fs::exists(file, ec)) return out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot read the settings file " + file.string();
        return out;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Strips the carriage return of a Windows line end before trimming and matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string content = text::trim(line);
        if (content.empty() || content.front() == '#') continue;
        const auto equals = content.find('=');
        const std::string key = equals == std::string::npos ? content : text::trim(content.substr(0, equals));
        fs::path* target = key == "program-folder"    ? &out.settings.programFolder
                           : key == "diskette-folder" ? &out.settings.disketteFolder
                                                      : nullptr;
        if (equals == std::string::npos || target == nullptr) {
            out.error = file.string() + " line " + std::to_string(number) +
                        (equals == std::string::npos ? ": \"key = value\" expected"
                                                     : ": unknown key \"" + key + "\"");
            out.settings = {};
            out.line = number;
            return out;
        }
        // An empty value clears the folder, and a later line with the same key overrides an
        // earlier one.
        const std::string value = text::trim(content.substr(equals + 1));
        *target = value.empty() ? fs::path() : inHome(value, home);
    }
    return out;
}

}  // namespace tav::platform
