#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tav::platform {

// The name is not a regular file (a FIFO, a device, a folder): reading it could hang or never end.
class NotARegularFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a text file line by line, ending lines at CR LF, LF or a lone CR, as files typed on
// any system arrive. Bytes are returned as they are (no conversion); a NUL is an ordinary byte.
// A Ctrl-Z (DOS end-of-file mark) ends the text; whatever follows it is looked at only to tell
// whether it holds more than Ctrl-Z and line ends (see strayAfterEnd).
class LineReader {
  public:
    // Opens without blocking, so a FIFO cannot hang the program, and refuses anything but a
    // regular file with NotARegularFile. Throws std::runtime_error when it cannot be opened.
    // A line longer than `longestLine` bytes (0: no limit) ends the reading at once (see
    // tooLong), so no line of any length takes more memory than that.
    explicit LineReader(const std::filesystem::path& file, std::size_t longestLine = 0);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False at the end of the file. A last line without a line end is still a line. The view
    // stays valid until the next call.
    bool next(std::string_view& line);
    bool next(std::string& line);
    // True when a read failed (as opposed to reaching the end).
    bool failed() const { return failed_; }
    // The number of the last line returned, counting from 1.
    long lineNumber() const { return lineNumber_; }
    // True when the last line returned ended at the end of the file without a line end (or a
    // Ctrl-Z): a file cut short ends so.
    bool lineUnended() const { return unended_; }
    // At the end: the number of the line holding the first byte after a Ctrl-Z that is neither
    // another Ctrl-Z nor a line end; 0 when there is none.
    long strayAfterEnd() const { return strayLine_; }
    // True when next() returned false at a line longer than the limit; lineNumber() is that line's.
    bool tooLong() const { return tooLong_; }
    // True when the file is not as it was when opened: another file now at its name, or its size,
    // modification or change time different. A file cut short or still being written while read.
    bool changedSinceOpened() const;

  private:
    bool fill();
    // Reads up to `size` bytes: their number, 0 at the end, -1 on failure (this system's half).
    std::ptrdiff_t readSome(char* into, std::size_t size);
    void scanAfterMark(long markLine);

    int fd_ = -1;
    std::filesystem::path file_;
    std::size_t longestLine_ = 0;
    struct Identity {
        unsigned long long device = 0, inode = 0;
        long long size = 0, modified = 0, modifiedNs = 0, changed = 0, changedNs = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    Identity opened_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first byte not yet returned
    std::size_t end_ = 0;    // one past the last byte read
    bool eof_ = false;
    bool ended_ = false;
    bool failed_ = false;
    bool unended_ = false;
    bool tooLong_ = false;
    long lineNumber_ = 0;
    long strayLine_ = 0;
};

}  // namespace tav::platform
