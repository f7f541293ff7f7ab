#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"

namespace tav::diskette {

// What the clerk is told when every copy was made: the file, then each folder that holds it.
inline std::string generatedMessage(const platform::Folders& folders, const std::string& file,
                                    const std::vector<std::filesystem::path>& workFolders = {},
                                    bool backup = true) {
    std::string text =
        "TAV Diskette has been generated.\rFile: " + file + "\rProgram folder: " + folders.program.string();
    if (backup) text += "\rBACKUP: " + (folders.program / "BACKUP").string();
    for (const auto& work : workFolders) text += "\rWork folder: " + work.string();
    return text + "\rDiskette: " + folders.diskette.string();
}

}  // namespace tav::diskette
