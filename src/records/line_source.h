#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/line_reader.h"

namespace tav::records {

// The lines of a billing file, a backup or a diskette file as the reader takes them: the bytes of
// each line without its end, numbered from 1, from one open of the file. What concerns the file's
// bytes rather than a record's fields (how the text is encoded, how lines end, a read that fails)
// is looked at here, once for every reader of the month's files.
// The file cannot be read as one text of lines: it is not Windows-1252 from its first bytes, a
// line is longer than any record, or the file changed while it was read. `message` is the
// clerk's; `line` is 0 when no one line is at fault.
class SourceRefused : public std::runtime_error {
  public:
    SourceRefused(const std::string& message, long line) : std::runtime_error(message), line(line) {}
    long line;
};

// Longer than any line of the month's files by far (a detail line is 73 bytes).
inline constexpr std::size_t kLongestLine = 1024;

class LineSource {
  public:
    // Opens the file: platform::NotARegularFile for a FIFO, device or folder; std::runtime_error
    // when it cannot be opened.
    explicit LineSource(const std::filesystem::path& file);

    // The next line; false at the end. The view stays valid until the next call. Throws
    // SourceRefused for a first line in UTF-16 or opening with UTF-8's byte-order mark (before
    // anything else is read of it), a line longer than kLongestLine, and a file that changed
    // while it was read (looked at once the end is reached); std::runtime_error when a read fails.
    bool next(std::string_view& line);

    const std::filesystem::path& file() const { return file_; }
    // The file is not as it was when opened (see platform::LineReader::changedSinceOpened).
    bool changed() const { return reader_.changedSinceOpened(); }
    // The number of the last line returned, counting from 1.
    long lineNumber() const { return reader_.lineNumber(); }
    // The last line returned ended at the end of the file without a line end.
    bool lineUnended() const { return reader_.lineUnended(); }
    // At the end: the line of the first byte after a Ctrl-Z that is no line end or Ctrl-Z; 0 when none.
    long strayAfterEnd() const { return reader_.strayAfterEnd(); }

    // A file saved as UTF-8 reads as Windows-1252 with every position after a letter of two bytes
    // shifted. The first line holding such a letter when the whole file is UTF-8, or 0: reads on
    // to the end to tell, so a refusal for what a shifted position holds does not send the clerk
    // after the wrong fault. Lines read on are not handed out.
    long utf8LineOfWholeFile();

  private:
    std::filesystem::path file_;
    platform::LineReader reader_;
    // The first line holding a letter of more than one byte, and whether any byte is not UTF-8.
    long utf8Line_ = 0;
    bool notUtf8_ = false;
};

}  // namespace tav::records
