/*
 * Recognises the program's leftover temporary files by name and removes those that are regular
 * files of this user's. A mutex-guarded list records the descriptor of each live ProgramFolderLock
 * for heldRunLocks: the lock adds it when made, and removes and closes it when destroyed.
 * lockSharedTellingAWait polls a non-blocking shared lock, then calls the notice and blocks.
 */
#include "platform/cleanup.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/owner_files.h"
#include "platform/system_half.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

bool isRandomPart(std::string_view s) {
    return s.size() == kRandomPart && std::all_of(s.begin(), s.end(), [](char c) {
               // ASCII letters and digits only, tested by range so the locale plays no part.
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
    // Both sides are resolved through links first. For example, top /p and folder /p/w give "w",
    // which is inside; "", "." or a leading ".." mean the top itself or somewhere outside it.
    const fs::path rel = a.lexically_relative(b);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

void removeLeftoversIn(const fs::path& folder, bool inBackup, std::vector<fs::path>* removed) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, so a missing BACKUP folder
    // is passed over.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isLeftoverName(name, inBackup)) continue;
        if (!isOwnRegularFile(entry.path())) continue;
        std::error_code gone;
        if (fs::remove(entry.path(), gone) && removed != nullptr) removed->push_back(entry.path());
    }
}

std::mutex heldMutex;
std::vector<int> heldLocks;

}  // namespace

bool isLeftoverName(const std::string& name, bool inBackup) {
    const std::string_view n = name;
    // ".NAME.tmp-XXXXXX", NAME not empty
    constexpr std::string_view kTmp = ".tmp-";
    // The length must exceed 12 (the dot, ".tmp-" and six random characters) so that NAME is not
    // empty; for example, ".a.tmp-Ab12Cd", 13 long, passes.
    if (n.size() > 1 + kTmp.size() + kRandomPart && n.front() == '.' &&
        n.substr(n.size() - kRandomPart - kTmp.size(), kTmp.size()) == kTmp &&
        isRandomPart(n.substr(n.size() - kRandomPart)))
        return true;
    if (!inBackup) return false;
    constexpr std::string_view kCopy = ".tavtrndat-";
    std::string_view rest = n;
    // Strips the 8 characters of "-journal", so ".tavtrndat-Ab12Cd-journal" is checked as the
    // 17-character copy name.
    if (endsWith(rest, "-journal")) rest.remove_suffix(8);
    return rest.size() == kCopy.size() + kRandomPart && rest.substr(0, kCopy.size()) == kCopy &&
           isRandomPart(rest.substr(kCopy.size()));
}

void removeLeftovers(const Folders& folders, std::vector<fs::path>* removed) {
    removeLeftoversIn(folders.program, false, removed);
    removeLeftoversIn(folders.program / "BACKUP", true, removed);
    for (const fs::path& other : {folders.working, folders.diskette}) {
        if (!other.empty() && isInside(other, folders.program)) removeLeftoversIn(other, false, removed);
    }
}

std::vector<int> heldRunLocks() {
    const std::lock_guard<std::mutex> guard(heldMutex);
    return heldLocks;
}

// A blocking lock cannot tell how long it has waited, so the first half second is spent trying
// again and again; after the notice the wait blocks.
void lockSharedTellingAWait(int fd, const WaitNotice& notice) {
    if (notice) {
        const auto start = std::chrono::steady_clock::now();
        while (!tryLockShared(fd)) {
            if (std::chrono::steady_clock::now() - start >= kWaitNoticeAfter) {
                notice();
                lockShared(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return;
    }
    // Without a notice the lock is taken blocking at once.
    lockShared(fd);
}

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
    closeDescriptor(fd_);
}

// The moved-from lock keeps -1, so its destructor neither unregisters nor closes anything; the
// list's entry for the descriptor now belongs to this object.
ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

ProgramFolderAlone::ProgramFolderAlone(ProgramFolderAlone&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), own_(other.own_) {}

}  // namespace tav::platform
