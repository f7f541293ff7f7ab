#pragma once

#include <filesystem>
#include <string>

namespace tav::platform {

// The folders a settings file names; empty when it names none. The file holds lines of
// "key = value" (keys program-folder and diskette-folder); blank lines and lines starting with
// "#" are passed over. A value starting with "~/" is in the home folder, and so is a relative
// one, so the file means the same whatever folder the program is started in.
struct Settings {
    std::filesystem::path programFolder;
    std::filesystem::path disketteFolder;
};

struct SettingsRead {
    Settings settings;
    std::string error;  // empty when the file was read or is missing
    int line = 0;       // the line refused; 0 when the file itself could not be read
};

// A missing file is no error: it gives no settings. An unknown key or a line without "=" is
// refused with the file's name and the line number, so a typing error is never passed over.
SettingsRead readSettings(const std::filesystem::path& file, const std::filesystem::path& home);

}  // namespace tav::platform
