#include "records/line_source.h"

#include <stdexcept>

#include "records/file_messages.h"
#include "text/cp1252.h"

namespace tav::records {

namespace {

bool startsWith(std::string_view line, std::string_view bytes) {
    return line.substr(0, bytes.size()) == bytes;
}

// A first line of UTF-16 text: its mark, or letters of two bytes whose high byte is zero.
bool isUtf16(std::string_view line) {
    if (startsWith(line, "\xFF\xFE") || startsWith(line, "\xFE\xFF")) return true;
    if (line.size() < 4) return false;
    const bool little = line[0] != '\0' && line[1] == '\0' && line[2] != '\0' && line[3] == '\0';
    const bool big = line[0] == '\0' && line[1] != '\0' && line[2] == '\0' && line[3] != '\0';
    return little || big;
}

}  // namespace

LineSource::LineSource(const std::filesystem::path& file) : file_(file), reader_(file, kLongestLine) {}

bool LineSource::next(std::string_view& line) {
    if (!reader_.next(line)) {
        if (reader_.tooLong())
            throw SourceRefused(messages::kLineTooLong + std::to_string(kLongestLine) +
                                    messages::kLineTooLongEnd + messages::lineSuffix(reader_.lineNumber()),
                                reader_.lineNumber());
        if (reader_.failed()) throw std::runtime_error("Cannot read " + file_.string());
        if (reader_.changedSinceOpened()) throw SourceRefused(messages::kChangedWhileRead, 0);
        return false;
    }
    if (reader_.lineNumber() == 1) {
        if (isUtf16(line)) throw SourceRefused(messages::kUtf16File + messages::lineSuffix(1), 1);
        if (startsWith(line, "\xEF\xBB\xBF"))
            throw SourceRefused(messages::kUtf8BomFile + messages::lineSuffix(1), 1);
    }
    // A line end never falls inside a UTF-8 sequence, so line by line is the whole file.
    if (!notUtf8_) {
        const text::HighBytes high = text::classifyHighBytes(line);
        if (high == text::HighBytes::NotUtf8) notUtf8_ = true;
        if (high == text::HighBytes::Utf8 && utf8Line_ == 0) utf8Line_ = reader_.lineNumber();
    }
    return true;
}

long LineSource::utf8LineOfWholeFile() {
    // Read on even before a letter of two bytes is seen: a fault found on an earlier line may be
    // one such a letter further on shows to be the file's encoding.
    std::string_view line;
    while (!notUtf8_ && next(line)) {
    }
    return notUtf8_ ? 0 : utf8Line_;
}

}  // namespace tav::records
