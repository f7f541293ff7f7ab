#include "platform/line_reader.h"

#include <cstring>

namespace tav::platform {

namespace {

// Files written on DOS systems may end in Ctrl-Z; nothing after it belongs to the text.
constexpr char kEndOfFileMark = 0x1A;

bool endsLine(char c) { return c == '\n' || c == '\r' || c == kEndOfFileMark; }

}  // namespace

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
    const std::ptrdiff_t n = readSome(buffer_.data() + end_, buffer_.size() - end_);
    if (n > 0) {
        end_ += static_cast<std::size_t>(n);
        return true;
    }
    if (n < 0) failed_ = true;
    eof_ = true;
    return false;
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
