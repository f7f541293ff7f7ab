#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(err));
}

class TempFile {
  public:
    explicit TempFile(const fs::path& target) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) fail("create a temporary file in", folder, errno);
        path_ = pattern;
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail("write", path_, errno);
    }
    // After a successful rename there is nothing left to remove.
    void release() { path_.clear(); }

  private:
    int fd_ = -1;
    fs::path path_;
};

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The rename itself only survives a power cut once the folder entry is on disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void writeFileAtomically(const fs::path& target, std::string_view bytes, unsigned newFileMode) {
    TempFile temp(target);

    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                               : static_cast<mode_t>(newFileMode);
    if (::fchmod(temp.fd(), mode) != 0) fail("set the mode of", temp.path(), errno);

    writeAll(temp.fd(), bytes, temp.path());
    if (::fsync(temp.fd()) != 0) fail("sync", temp.path(), errno);
    temp.close();

    if (::rename(temp.path().c_str(), target.c_str()) != 0) fail("replace", target, errno);
    temp.release();
    syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace tav::platform
