#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace tav::testing {

#ifdef _WIN32
// Another copy of the program, as a thread: Windows has no fork, and the locks of two handles
// conflict within one process as between two. It takes a lock with `take` (what `take` returns
// keeps it), keeps it for `keep` and lets go of it. The constructor returns once the lock is held;
// the destructor waits for the thread.
class OtherCopy {
  public:
    OtherCopy(const std::function<std::shared_ptr<void>()>& take, std::chrono::milliseconds keep) {
        std::promise<bool> held;
        std::future<bool> ready = held.get_future();
        thread_ = std::thread([take, keep, &held] {
            std::shared_ptr<void> lock = take();
            const bool taken = lock != nullptr;
            held.set_value(taken);
            if (taken) std::this_thread::sleep_for(keep);
        });
        if (!ready.get()) {
            thread_.join();
            throw std::runtime_error("the other copy could not take its lock");
        }
    }
    ~OtherCopy() { thread_.join(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

  private:
    std::thread thread_;
};
#else
// Another copy of the program, as a forked child: it takes a lock with `take` (what `take` returns
// keeps it), tells the parent it holds it, keeps it for `keep` and exits, which lets go of it.
// The constructor returns once the child holds the lock; the destructor waits for the child.
class OtherCopy {
  public:
    OtherCopy(const std::function<std::shared_ptr<void>()>& take, std::chrono::milliseconds keep) {
        int held[2];
        if (::pipe(held) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(held[0]);
            const std::shared_ptr<void> lock = take();
            const char ready = lock ? 'y' : 'n';
            if (::write(held[1], &ready, 1) != 1) ::_exit(2);
            std::this_thread::sleep_for(keep);
            ::_exit(0);
        }
        ::close(held[1]);
        char ready = 0;
        const ssize_t n = ::read(held[0], &ready, 1);
        ::close(held[0]);
        if (n != 1 || ready != 'y') throw std::runtime_error("the other copy could not take its lock");
    }
    ~OtherCopy() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

  private:
    pid_t pid_ = -1;
};

#endif

}  // namespace tav::testing
