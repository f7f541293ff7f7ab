/*
 * The POSIX half of LineReader: opening, reading and the file's identity. The constructor opens
 * without blocking, so a FIFO with no writer cannot hold it up, refuses anything but a regular
 * file, and then clears O_NONBLOCK so reads block as usual. changedSinceOpened compares both the
 * open descriptor's stat and the name's with what was recorded at open.
 */
#include "platform/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tav::platform {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

template <class Identity>
Identity identityOf(const struct stat& st) {
    Identity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim.tv_sec;
    id.modifiedNs = st.st_mtim.tv_nsec;
    id.changed = st.st_ctim.tv_sec;
    id.changedNs = st.st_ctim.tv_nsec;
    return id;
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& file, std::size_t longestLine)
    : file_(file), longestLine_(longestLine) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("Cannot open " + file.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw NotARegularFile(file.string() + " is not a regular file");
    }
    opened_ = identityOf<Identity>(st);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // The buffer holds at least 64 KiB, and always a whole line of the limit plus a CR LF.
    buffer_.resize(std::max(kChunk, longestLine_ + 2));
}

bool LineReader::changedSinceOpened() const {
    struct stat now {};
    struct stat named {};
    // A name that can no longer be stat'ed, for example one removed, counts as changed.
    if (::fstat(fd_, &now) != 0 || ::stat(file_.c_str(), &named) != 0) return true;
    return identityOf<Identity>(now) != opened_ || identityOf<Identity>(named) != opened_;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::ptrdiff_t LineReader::readSome(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        // An interrupted read is retried, and any other failure goes back as -1.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

}  // namespace tav::platform
