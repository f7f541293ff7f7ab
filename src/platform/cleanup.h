#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/folders.h"
#include "platform/waiting.h"

// What a run of the program killed in the middle of a write leaves behind, and the lock that
// tells a leftover from a file another running copy is still writing.
namespace tav::platform {

// Our own temporary files, by name: ".NAME.tmp-XXXXXX" (the atomic writer, any folder) and, in
// the BACKUP folder, ".tavtrndat-XXXXXX" with its "-journal" (a copy of the loan table not yet
// kept). SQLite's own journal of the database is never one of them.
bool isLeftoverName(const std::string& name, bool inBackup);

// The file in the program folder that carries the run lock where a folder cannot be locked
// itself (Windows: a hidden ".kortav.lock", which stays); empty where the folder is locked.
extern const char* const kRunLockName;

// Held by every running copy of the program for its whole run: a shared lock on the program
// folder itself (flock), or on a byte of its run lock file (LockFileEx). Released when destroyed.
class ProgramFolderLock {
  public:
    ProgramFolderLock() = default;
    // `fd`: the locked descriptor (on Windows a C runtime descriptor of the run lock file).
    explicit ProgramFolderLock(int fd);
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
// While another copy has the folder alone this one waits; `notice` is told once the wait has
// lasted kWaitNoticeAfter.
ProgramFolderLock holdProgramFolder(const Folders& folders,
                                    std::vector<std::filesystem::path>* removed = nullptr,
                                    const WaitNotice& notice = {});

// The program folder held by this copy alone: no other copy of the program runs there, and none
// can start until it is released (a starting copy waits). Work that replaces a file another copy
// may have open (the loan database) needs it. Released when destroyed; this copy's own lock is
// then shared again.
class ProgramFolderAlone {
  public:
    ProgramFolderAlone(ProgramFolderAlone&& other) noexcept;
    ProgramFolderAlone& operator=(ProgramFolderAlone&&) = delete;
    ProgramFolderAlone(const ProgramFolderAlone&) = delete;
    ProgramFolderAlone& operator=(const ProgramFolderAlone&) = delete;
    ~ProgramFolderAlone();

  private:
    friend std::optional<ProgramFolderAlone> claimProgramFolderAlone(const std::filesystem::path&);
    ProgramFolderAlone(int fd, bool own) : fd_(fd), own_(own) {}
    int fd_ = -1;
    bool own_ = false;  // a descriptor of its own, not this copy's run lock
};

// Takes `folder` alone without waiting; nullopt while another copy holds it (or, within this
// process, more than one run lock does). Never throws.
std::optional<ProgramFolderAlone> claimProgramFolderAlone(const std::filesystem::path& folder);

}  // namespace tav::platform
