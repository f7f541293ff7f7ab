#pragma once

#include <filesystem>
#include <string>

#include "platform/folders.h"
#include "shell/context.h"

namespace tav::diskette {

// What a copy onto the diskette did.
struct DisketteCopy {
    enum class Failure { None, NotReady, PathNotFound, Other };
    Failure failure = Failure::None;
    std::filesystem::path destination;  // the file on the diskette, once copied
    int error = 0;                      // Other: the error number
    std::string errorText;              // Other: the system's words for it
    std::string reason;                 // why it was not copied, in words, to show
};

// Copies `generatedFile` from the program folder onto the diskette, replacing a file of that name
// (names compared without regard to case, on both sides), and shows nothing.
DisketteCopy copyOntoDiskette(const platform::Folders& folders, const std::string& generatedFile);

// Copies `generatedFile` onto the diskette as copyOntoDiskette does and reports its own failures; when
// the diskette or the program folder is missing it opens the chooser, whose OK copies the file
// into the folder the clerk picks.
void copyToDiskette(shell::Context& context, const std::string& generatedFile);

}  // namespace tav::diskette
