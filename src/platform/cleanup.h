#pragma once

#include <filesystem>
#include <vector>

#include "platform/folders.h"

// What a run of the program killed in the middle of a write leaves behind, and the lock that
// tells a leftover from a file another running copy is still writing.
namespace tav::platform {

// Our own temporary files, by name: ".NAME.tmp-XXXXXX" (the atomic writer, any folder) and, in
// the BACKUP folder, ".tavtrndat-XXXXXX" with its "-journal" (a copy of the loan table not yet
// kept). SQLite's own journal of the database is never one of them.
bool isLeftoverName(const std::string& name, bool inBackup);

// Held by every running copy of the program for its whole run: a shared lock (flock) on the
// program folder itself. Released when destroyed.
class ProgramFolderLock {
  public:
    ProgramFolderLock() = default;
    explicit ProgramFolderLock(int fd) : fd_(fd) {}
    ~ProgramFolderLock();
    ProgramFolderLock(ProgramFolderLock&& other) noexcept;
    ProgramFolderLock& operator=(ProgramFolderLock&&) = delete;
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Takes the program folder's lock for this run. When no other copy holds it, first removes our
// leftover temporary files (regular files of this user's) from the program folder, its BACKUP
// folder, and the working and diskette folders when they lie inside it; their names go to
// `removed` when given. When the folder cannot be opened, nothing is removed. Never throws.
ProgramFolderLock holdProgramFolder(const Folders& folders,
                                    std::vector<std::filesystem::path>* removed = nullptr);

}  // namespace tav::platform
