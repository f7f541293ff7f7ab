#include "platform/cleanup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

bool isRandomPart(std::string_view s) {
    return s.size() == kRandomPart && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A folder inside `top`, not `top` itself.
bool isInside(const fs::path& folder, const fs::path& top) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(top, ec);
    if (ec) return false;
    const fs::path rel = a.lexically_relative(b);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

void removeLeftovers(const fs::path& folder, bool inBackup, std::vector<fs::path>* removed) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isLeftoverName(name, inBackup)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::unlink(entry.path().c_str()) == 0 && removed != nullptr) removed->push_back(entry.path());
    }
}

}  // namespace

bool isLeftoverName(const std::string& name, bool inBackup) {
    const std::string_view n = name;
    // ".NAME.tmp-XXXXXX", NAME not empty
    constexpr std::string_view kTmp = ".tmp-";
    if (n.size() > 1 + kTmp.size() + kRandomPart && n.front() == '.' &&
        n.substr(n.size() - kRandomPart - kTmp.size(), kTmp.size()) == kTmp &&
        isRandomPart(n.substr(n.size() - kRandomPart)))
        return true;
    if (!inBackup) return false;
    constexpr std::string_view kCopy = ".tavtrndat-";
    std::string_view rest = n;
    if (endsWith(rest, "-journal")) rest.remove_suffix(8);
    return rest.size() == kCopy.size() + kRandomPart && rest.substr(0, kCopy.size()) == kCopy &&
           isRandomPart(rest.substr(kCopy.size()));
}

namespace {

// The run locks this process holds, so a claim of the folder alone converts this copy's own lock
// rather than conflicting with it (two descriptors' flocks conflict even within one process).
std::mutex heldMutex;
std::vector<int> heldLocks;

bool sameFolder(int fd, const struct stat& folder) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

void lockShared(int fd) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

// A blocking flock cannot tell how long it has waited, so the first half second is spent trying
// again and again; after the notice the wait blocks.
void lockSharedTellingAWait(int fd, const WaitNotice& notice) {
    if (notice) {
        const auto start = std::chrono::steady_clock::now();
        while (true) {
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (std::chrono::steady_clock::now() - start >= kWaitNoticeAfter) {
                notice();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    lockShared(fd);
}

}  // namespace

ProgramFolderLock::ProgramFolderLock(int fd) : fd_(fd) {
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldLocks.push_back(fd_);
}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ < 0) return;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        heldLocks.erase(std::remove(heldLocks.begin(), heldLocks.end(), fd_), heldLocks.end());
    }
    ::close(fd_);
}

ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

ProgramFolderAlone::ProgramFolderAlone(ProgramFolderAlone&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), own_(other.own_) {}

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
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        for (const int fd : heldLocks) {
            if (!sameFolder(fd, st)) continue;
            if (mine >= 0) return std::nullopt;
            mine = fd;
        }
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
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        removeLeftovers(folders.program, false, removed);
        removeLeftovers(folders.program / "BACKUP", true, removed);
        for (const fs::path& other : {folders.working, folders.diskette}) {
            if (!other.empty() && isInside(other, folders.program)) removeLeftovers(other, false, removed);
        }
    }
    // Another copy may be cleaning up or replacing the database at this moment; then both share
    // the lock.
    lockSharedTellingAWait(fd, notice);
    return lock;
}

}  // namespace tav::platform
