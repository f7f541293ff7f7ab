#pragma once

#include <filesystem>
#include <string_view>

#include "platform/line_reader.h"

namespace tav::records {

// The lines of a billing file, a backup or a diskette file as the reader takes them: the bytes of
// each line without its end, numbered from 1, from one open of the file. What concerns the file's
// bytes rather than a record's fields (how the text is encoded, how lines end, a read that fails)
// is looked at here, once for every reader of the month's files.
class LineSource {
  public:
    // Opens the file: platform::NotARegularFile for a FIFO, device or folder; std::runtime_error
    // when it cannot be opened.
    explicit LineSource(const std::filesystem::path& file);

    // The next line; false at the end. The view stays valid until the next call. Throws
    // std::runtime_error when a read fails.
    bool next(std::string_view& line);

    const std::filesystem::path& file() const { return file_; }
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
