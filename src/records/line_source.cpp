#include "records/line_source.h"

#include <stdexcept>

#include "text/cp1252.h"

namespace tav::records {

LineSource::LineSource(const std::filesystem::path& file) : file_(file), reader_(file) {}

bool LineSource::next(std::string_view& line) {
    if (!reader_.next(line)) {
        if (reader_.failed()) throw std::runtime_error("Cannot read " + file_.string());
        return false;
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
    if (utf8Line_ == 0) return 0;
    std::string_view line;
    while (!notUtf8_ && next(line)) {
    }
    return notUtf8_ ? 0 : utf8Line_;
}

}  // namespace tav::records
