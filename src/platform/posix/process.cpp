/*
 * Starts programs detached, finds executables on PATH, and loads shared libraries at run time for
 * the POSIX half of the platform layer. startProgram and findOnPath both go through
 * isExecutableFile, so a path counts only when it is a regular file this process may execute.
 * startProgram spawns the child in a new session and hands its pid to a detached thread that reaps
 * it. loadLibrary and librarySymbol wrap dlopen and dlsym; a failed load reports dlerror's text,
 * or the name when there is none.
 */
#include "platform/process.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

// Passed to posix_spawn so the child inherits this process's environment unchanged.
extern char** environ;

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const fs::path& path) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool startProgram(const fs::path& program) {
    if (!isExecutableFile(program)) return false;

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // POSIX_SPAWN_SETSID puts the child in a session of its own, apart from the caller's terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    std::string file = program.string();
    char* argv[] = {file.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;

    // A waiting thread instead of a double fork: forking a threaded GUI process is unsafe.
    std::thread([pid] {
        int status = 0;
        // Retries only when a signal interrupts the wait; any other failure ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::optional<fs::path> findOnPath(std::string_view name) {
    // A name holding a slash is already a path, so it is never searched for.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;

    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            fs::path candidate = fs::path(folder) / fs::path(name);
            if (isExecutableFile(candidate)) return candidate;
        }
        // Example: PATH "/bin::/usr/bin" tries /bin, skips the empty entry, then tries /usr/bin
        // and stops there.
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

void* loadLibrary(const char* name, std::string& error) {
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at its
    // first call.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        error = why != nullptr ? why : name;
    }
    return library;
}

void* librarySymbol(void* library, const char* symbol) { return ::dlsym(library, symbol); }

}  // namespace tav::platform
