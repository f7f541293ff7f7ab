#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// The error number travels with the text, for the callers that show it.
[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
    throw std::system_error(err, std::generic_category(), "cannot " + what + " " + path.string());
}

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

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

AtomicFile::AtomicFile(const fs::path& target, unsigned newFileMode) : target_(target) {
    const fs::path folder = folderOf(target);
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) fail("create a temporary file in", folder, errno);
    temp_ = pattern;

    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                               : static_cast<mode_t>(newFileMode);
    if (::fchmod(fd_, mode) != 0) fail("set the mode of", temp_, errno);
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::setMode(unsigned mode) {
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) fail("set the mode of", temp_, errno);
}

void AtomicFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    if (bytes.size() >= kBufferSize) {
        writeAll(fd_, bytes, temp_);
        return;
    }
    buffer_.append(bytes);
}

void AtomicFile::flush() {
    writeAll(fd_, buffer_, temp_);
    buffer_.clear();
}

void AtomicFile::commit() {
    flush();
    if (::fsync(fd_) != 0) fail("sync", temp_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("write", temp_, errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("replace", target_, errno);
    temp_.clear();
    syncFolder(folderOf(target_));
}

void writeFileAtomically(const fs::path& target, std::string_view bytes, unsigned newFileMode) {
    AtomicFile file(target, newFileMode);
    file.write(bytes);
    file.commit();
}

void copyFileAtomically(const fs::path& source, const fs::path& target) {
    const int in = ::open(source.c_str(), O_RDONLY);
    if (in < 0) fail("read", source, errno);
    try {
        AtomicFile file(target);
        std::string chunk(kBufferSize, '\0');
        for (;;) {
            const ssize_t n = ::read(in, chunk.data(), chunk.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("read", source, errno);
            }
            if (n == 0) break;
            file.write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        }
        file.commit();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

}  // namespace tav::platform
