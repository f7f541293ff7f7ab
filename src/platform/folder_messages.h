#pragma once

#include <string>

// What the clerk reads about the program's folders and about waiting for another copy, on
// standard error and in the window alike.
namespace tav::platform::messages {

// Where a program folder that is not there was named.
inline std::string namedIn(bool fromSettings, const std::string& settingsFile) {
    return fromSettings ? "program-folder in the settings file " + settingsFile : "--program-folder";
}

// A command never makes a folder someone named without being told to.
inline std::string missingFolderLine(const std::string& folder, bool fromSettings,
                                     const std::string& settingsFile) {
    return "kortav: the program folder " + folder + " (" + namedIn(fromSettings, settingsFile) +
           ") does not exist; nothing was done. Run again with --create-folder to make it" +
           (fromSettings ? ", or correct the settings file." : ".");
}

// The window's question; its default answer is No.
inline std::string missingFolderQuestion(const std::string& folder, bool fromSettings,
                                         const std::string& settingsFile) {
    return "The program folder\n\n" + folder + "\n\ndoes not exist (it is " +
           namedIn(fromSettings, settingsFile) +
           "). If it is on a disk that is not attached, answer No, attach the disk and start KOR TAV again." +
           "\n\nMake this folder now and keep KOR TAV's files in it?";
}

// The answer No: the program ends and nothing was made.
inline std::string folderNotMadeLine(const std::string& folder) {
    return "kortav: the program folder " + folder + " was not made; KOR TAV ends.";
}

// Another copy has the program folder or the database to itself (it is replacing the loan table).
inline constexpr const char* kWaitingForOtherCopy =
    "kortav: another copy of KOR TAV is working in this program folder; this one waits for it.";

}  // namespace tav::platform::messages
