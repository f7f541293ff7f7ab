#include "platform/line_reader.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tav::platform {

namespace {

// Files written on DOS systems may end in Ctrl-Z; nothing after it belongs to the text.
constexpr int kEndOfFileMark = 0x1A;

}  // namespace

LineReader::LineReader(const std::filesystem::path& file) {
    file_ = std::fopen(file.c_str(), "rb");
    if (file_ == nullptr)
        throw std::runtime_error("Cannot open " + file.string() + ": " + std::strerror(errno));
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::next(std::string& line) {
    line.clear();
    if (ended_) return false;
    int c = getc_unlocked(file_);
    if (c == EOF || c == kEndOfFileMark) {
        ended_ = true;
        return false;
    }
    for (; c != EOF; c = getc_unlocked(file_)) {
        if (c == '\n') return true;
        if (c == '\r') {
            int after = getc_unlocked(file_);
            if (after != '\n' && after != EOF) std::ungetc(after, file_);
            return true;
        }
        if (c == kEndOfFileMark) {
            ended_ = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    return true;
}

bool LineReader::failed() const { return std::ferror(file_) != 0; }

}  // namespace tav::platform
