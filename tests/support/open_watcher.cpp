/*
 * Watches one folder on a background thread, keeping the name and permission bits of each regular
 * file opened or created there. The constructor uses fanotify when it can be initialised and
 * marked, and inotify otherwise. Both loops poll with a 5 ms timeout, so stop() can join the
 * thread soon after raising stopping_. record() alone touches seen_, and it does so under mutex_.
 */
#include "support/open_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace tav::testing {

namespace fs = std::filesystem;

OpenWatcher::OpenWatcher(const fs::path& folder) : folder_(folder) {
    fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && ::fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                                    folder.c_str()) == 0) {
        fanotify_ = true;
        thread_ = std::thread([this] { runFanotify(); });
        return;
    }
    // A descriptor that was opened but could not be marked is closed before inotify replaces it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_OPEN | IN_MODIFY | IN_MOVED_TO);
    thread_ = std::thread([this] { runInotify(); });
}

OpenWatcher::~OpenWatcher() { stop(); }

std::vector<OpenWatcher::Seen> OpenWatcher::stop() {
    stopping_ = true;
    // Closing fd_ only after the join means the thread never reads a closed descriptor; a second
    // call, as from the destructor, finds nothing to join and fd_ already -1.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::lock_guard lock(mutex_);
    return seen_;
}

void OpenWatcher::record(const std::string& name, mode_t mode) {
    std::lock_guard lock(mutex_);
    seen_.push_back({name, mode});
}

// Every open in the folder waits for our answer; we read the mode of the file it opens first.
void OpenWatcher::runFanotify() {
    alignas(fanotify_event_metadata) char buffer[4096];
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) continue;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) continue;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0) continue;
            struct stat st {};
            char link[64];
            char path[PATH_MAX] = {};
            // The opened file's path is read back from its descriptor's /proc/self/fd link.
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", event->fd);
            const ssize_t len = ::readlink(link, path, sizeof path - 1);
            if (::fstat(event->fd, &st) == 0 && len > 0 && S_ISREG(st.st_mode))
                record(fs::path(std::string(path, static_cast<std::size_t>(len))).filename().string(),
                       st.st_mode & 07777);
            // Each permission event with a descriptor is answered FAN_ALLOW, whether it was
            // recorded or not, since the opener stays blocked until it gets an answer.
            fanotify_response answer{event->fd, FAN_ALLOW};
            ::write(fd_, &answer, sizeof answer);
            ::close(event->fd);
        }
    }
}

void OpenWatcher::runInotify() {
    alignas(inotify_event) char buffer[4096];
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) continue;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + i);
            if (event->len > 0) {
                struct stat st {};
                // The mode is read after the event, so a change made in between can go unseen;
                // lstat does not follow links.
                if (::lstat((folder_ / event->name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    record(event->name, st.st_mode & 07777);
            }
            // Each record is the fixed header followed by len bytes of padded name.
            i += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace tav::testing
