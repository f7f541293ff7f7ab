#include "platform/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tav::platform {

namespace {

// Files written on DOS systems may end in Ctrl-Z; nothing after it belongs to the text.
constexpr char kEndOfFileMark = 0x1A;
constexpr std::size_t kChunk = 64 * 1024;

bool endsLine(char c) { return c == '\n' || c == '\r' || c == kEndOfFileMark; }

}  // namespace

namespace {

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
    buffer_.resize(std::max(kChunk, longestLine_ + 2));
}

bool LineReader::changedSinceOpened() const {
    struct stat now {};
    struct stat named {};
    if (::fstat(fd_, &now) != 0 || ::stat(file_.c_str(), &named) != 0) return true;
    return identityOf<Identity>(now) != opened_ || identityOf<Identity>(named) != opened_;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Moves what is left to the front, grows the buffer when a line fills it, and reads more.
// False when nothing more could be read.
bool LineReader::fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        eof_ = true;
        return false;
    }
}

bool LineReader::next(std::string_view& line) {
    line = {};
    if (ended_) return false;
    std::size_t scanned = begin_;
    for (;;) {
        const char* data = buffer_.data();
        std::size_t i = scanned;
        while (i < end_ && !endsLine(data[i])) ++i;
        if (longestLine_ != 0 && i - begin_ > longestLine_) {
            ended_ = true;
            tooLong_ = true;
            ++lineNumber_;
            return false;
        }
        if (i == end_) {
            scanned = i;
            const std::size_t offset = scanned - begin_;
            if (fill()) {
                scanned = begin_ + offset;
                continue;
            }
            ended_ = true;
            if (end_ == begin_) return false;
            unended_ = true;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            ++lineNumber_;
            return true;
        }
        // A CR as the last byte read may be the first half of a CR LF.
        if (data[i] == '\r' && i + 1 == end_) {
            const std::size_t offset = i - begin_;
            fill();
            i = begin_ + offset;
            data = buffer_.data();
        }
        const char end = data[i];
        line = std::string_view(data + begin_, i - begin_);
        if (end == kEndOfFileMark) {
            ended_ = true;
            const bool atLineStart = i == begin_;
            begin_ = i + 1;
            scanAfterMark(lineNumber_ + 1);
            if (atLineStart) return false;
            ++lineNumber_;
            return true;
        }
        begin_ = i + 1;
        if (end == '\r' && begin_ < end_ && data[begin_] == '\n') ++begin_;
        ++lineNumber_;
        return true;
    }
}

bool LineReader::next(std::string& line) {
    std::string_view view;
    const bool more = next(view);
    line.assign(view);
    return more;
}

// Reads to the end of the file after a Ctrl-Z, counting line ends, and stops at the first
// byte that is not another mark or a line end.
void LineReader::scanAfterMark(long markLine) {
    long lineNo = markLine;
    bool afterCr = false;
    for (;;) {
        for (; begin_ < end_; ++begin_) {
            const char c = buffer_[begin_];
            if (c == '\n') {
                if (!afterCr) ++lineNo;
                afterCr = false;
            } else if (c == '\r') {
                ++lineNo;
                afterCr = true;
            } else if (c == kEndOfFileMark) {
                afterCr = false;
            } else {
                strayLine_ = lineNo;
                return;
            }
        }
        begin_ = end_ = 0;
        if (!fill()) return;
    }
}

}  // namespace tav::platform
