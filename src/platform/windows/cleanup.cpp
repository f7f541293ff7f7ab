#include "platform/cleanup.h"

#include <fcntl.h>
#include <io.h>


#include "platform/system_half.h"
#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

// A folder cannot be locked on this system, so the run lock is a byte of a hidden file in it,
// locked shared by every running copy and alone by one (LockFileEx); the file stays, its lock
// goes with the process that held it, however it ends.
const char* const kRunLockName = ".kortav.lock";

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The run lock file of `folder`, made when missing; -1 when it cannot be opened.
int openRunLock(const fs::path& folder) {
    const fs::path file = folder / kRunLockName;
    win::Handle h(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!h.valid()) return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDWR | _O_BINARY);
    if (fd >= 0) h.release();
    return fd;
}

bool lockByte(int fd, DWORD flags) {
    OVERLAPPED at{};
    return ::LockFileEx(handleOf(fd), flags, 0, 1, 0, &at) != 0;
}

void unlockByte(int fd) {
    OVERLAPPED at{};
    ::UnlockFileEx(handleOf(fd), 0, 1, 0, &at);
}

bool lockAlone(int fd) { return lockByte(fd, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY); }

struct FileId {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const FileId&) const = default;
};

bool idOf(int fd, FileId& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handleOf(fd), &info)) return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

}  // namespace

void closeDescriptor(int fd) { ::_close(fd); }

// Waits while another copy holds the folder alone.
void lockShared(int fd) { lockByte(fd, 0); }

bool tryLockShared(int fd) { return lockByte(fd, LOCKFILE_FAIL_IMMEDIATELY); }

ProgramFolderAlone::~ProgramFolderAlone() {
    if (fd_ < 0) return;
    if (own_) {
        ::_close(fd_);
        return;
    }
    unlockByte(fd_);
    lockShared(fd_);
}

std::optional<ProgramFolderAlone> claimProgramFolderAlone(const fs::path& folder) {
    const int fd = openRunLock(folder);
    if (fd < 0) return std::nullopt;
    FileId wanted;
    const bool known = idOf(fd, wanted);
    int mine = -1;
    for (const int held : heldRunLocks()) {
        FileId id;
        if (!known || !idOf(held, id) || !(id == wanted)) continue;
        if (mine >= 0) {
            ::_close(fd);
            return std::nullopt;
        }
        mine = held;
    }
    if (mine < 0) {
        if (!lockAlone(fd)) {
            ::_close(fd);
            return std::nullopt;
        }
        return ProgramFolderAlone(fd, true);
    }
    ::_close(fd);
    // A shared lock does not turn into a lone one in place: it is let go first, and when another
    // copy holds the folder, this copy's share is taken again at once.
    unlockByte(mine);
    if (!lockAlone(mine)) {
        lockShared(mine);
        return std::nullopt;
    }
    return ProgramFolderAlone(mine, false);
}

ProgramFolderLock holdProgramFolder(const Folders& folders, std::vector<fs::path>* removed,
                                    const WaitNotice& notice) {
    const int fd = openRunLock(folders.program);
    if (fd < 0) return {};
    ProgramFolderLock lock(fd);
    // Only a copy that finds nobody else running may take what it finds for leftovers.
    if (lockAlone(fd)) {
        removeLeftovers(folders, removed);
        unlockByte(fd);
    }
    // Another copy may be cleaning up or replacing the database at this moment; then both share
    // the lock.
    lockSharedTellingAWait(fd, notice);
    return lock;
}

}  // namespace tav::platform
