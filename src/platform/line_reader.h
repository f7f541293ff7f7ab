#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tav::platform {

// Reads a text file line by line, ending lines at CR LF, LF or a lone CR, as files typed on
// any system arrive. Bytes are returned as they are (no conversion); a NUL is an ordinary byte.
// A Ctrl-Z (DOS end-of-file mark) ends the text.
class LineReader {
  public:
    // Throws std::runtime_error when the file cannot be opened.
    explicit LineReader(const std::filesystem::path& file);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False at the end of the file. A last line without a line end is still a line.
    bool next(std::string& line);
    // True when a read failed (as opposed to reaching the end).
    bool failed() const;

  private:
    std::FILE* file_ = nullptr;
    bool ended_ = false;
};

}  // namespace tav::platform
