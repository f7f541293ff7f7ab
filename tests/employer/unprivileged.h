#pragma once

#ifndef _WIN32
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace tav::testing {

// File permissions bind root too while this lives: its file-system checks run as "nobody".
// Without it a read-only folder would not stop a test suite that runs as root.
#ifdef _WIN32
// There is no root whose file checks to lower: it stands for nothing.
class Unprivileged {};
#else
class Unprivileged {
  public:
    Unprivileged() : active_(::geteuid() == 0) {
        if (active_) ::setfsuid(65534);
    }
    ~Unprivileged() {
        if (active_) ::setfsuid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool active_;
};
#endif

}  // namespace tav::testing
