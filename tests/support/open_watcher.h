#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tav::testing {

// Records the mode of every file in one folder each time it is opened or created, to prove a
// file was never readable by others, not even for a moment. With fanotify (it needs
// CAP_SYS_ADMIN) the opener waits while the mode is read, so nothing slips by: exact() is true.
// Without it inotify stands in and reads each mode just after the event: a best effort.
class OpenWatcher {
  public:
    struct Seen {
        std::string name;
        mode_t mode;
    };

    explicit OpenWatcher(const std::filesystem::path& folder);
    ~OpenWatcher();
    OpenWatcher(const OpenWatcher&) = delete;
    OpenWatcher& operator=(const OpenWatcher&) = delete;

    bool exact() const { return fanotify_; }
    // Stops watching and returns what was seen, in order.
    std::vector<Seen> stop();

  private:
    void runFanotify();
    void runInotify();
    void record(const std::string& name, mode_t mode);

    std::filesystem::path folder_;
    int fd_ = -1;
    bool fanotify_ = false;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::thread thread_;
};

}  // namespace tav::testing
