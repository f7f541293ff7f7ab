#include "platform/cleanup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_half.h"

namespace tav::platform {

namespace fs = std::filesystem;

// The lock is on the folder itself, so holding it leaves nothing behind in it.
const char* const kRunLockName = "";

namespace {

bool sameFolder(int fd, const struct stat& folder) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

}  // namespace

void lockShared(int fd) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

bool tryLockShared(int fd) {
    int result;
    while ((result = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

void closeDescriptor(int fd) { ::close(fd); }

ProgramFolderAlone::~ProgramFolderAlone() {
    if (fd_ < 0) return;
    if (own_)
        ::close(fd_);
    else
        lockShared(fd_);
}

std::optional<ProgramFolderAlone> claimProgramFolderAlone(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    int mine = -1;
    for (const int fd : heldRunLocks()) {
        if (!sameFolder(fd, st)) continue;
        if (mine >= 0) return std::nullopt;
        mine = fd;
    }
    if (mine < 0) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        return ProgramFolderAlone(fd, true);
    }
    // Converting a flock lets go of the shared lock first; when another copy holds the folder,
    // this copy's share is taken again at once.
    if (::flock(mine, LOCK_EX | LOCK_NB) != 0) {
        lockShared(mine);
        return std::nullopt;
    }
    return ProgramFolderAlone(mine, false);
}

ProgramFolderLock holdProgramFolder(const Folders& folders, std::vector<fs::path>* removed,
                                    const WaitNotice& notice) {
    // The lock is on the folder itself, so holding it leaves nothing behind in it.
    const int fd = ::open(folders.program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    ProgramFolderLock lock(fd);
    // Only a copy that finds nobody else running may take what it finds for leftovers.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeLeftovers(folders, removed);
    // Another copy may be cleaning up or replacing the database at this moment; then both share
    // the lock.
    lockSharedTellingAWait(fd, notice);
    return lock;
}

}  // namespace tav::platform
