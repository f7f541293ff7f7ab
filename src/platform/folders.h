#pragma once

#include <filesystem>

namespace tav::platform {

// The three folders the program works with, passed in explicitly so no screen reads globals.
struct Folders {
    std::filesystem::path program;   // empdet.txt, tavdata.db, BACKUP and the generated files
    std::filesystem::path working;   // pass.txt
    std::filesystem::path diskette;  // stands for drive A:
};

// Program and working folder are the current folder; the diskette is its subfolder "A".
Folders defaultFolders();

}  // namespace tav::platform
