/*
 * Prompts on the controlling terminal and reads one line byte by byte, turning echo off for the
 * read when asked and restoring the saved settings before the descriptor is closed.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tav::platform {

std::optional<std::string> askOnTerminal(const std::string& prompt, bool echo) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    termios saved{};
    const bool isTerminal = ::tcgetattr(fd, &saved) == 0;
    if (!echo && isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so the cursor moves past the hidden answer.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::optional<std::string> line;
    if (::write(fd, prompt.data(), prompt.size()) >= 0) {
        std::string text;
        char c = 0;
        ssize_t n = 0;
        while ((n = ::read(fd, &c, 1)) == 1 && c != '\n') text += c;
        // n == 1 means the loop stopped at a newline; end of file or a read error before one gives
        // nullopt, even if characters were typed.
        if (n == 1) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            line = std::move(text);
        }
    }
    // Restores only what was changed above, after the read, whatever its outcome.
    if (!echo && isTerminal) ::tcsetattr(fd, TCSAFLUSH, &saved);
    ::close(fd);
    return line;
}

}  // namespace tav::platform
