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

// Program and working folder are the current folder; the diskette is its subfolder "A".
Folders defaultFolders();

// The folder's entry named `name` compared without regard to case, as the names of the files the
// program keeps are compared; `folder / name` itself when it exists or when there is none.
std::filesystem::path entryIgnoringCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace tav::platform
