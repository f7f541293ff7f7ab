#include "diskette/written_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "records/fixed_width.h"
#include "text/strings.h"

namespace tav::diskette {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> findByName(const fs::path& folder, const std::string& fileName) {
    std::error_code ec;
    const std::string wanted = text::toLower(fileName);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (text::toLower(it->path().filename().string()) != wanted) continue;
        if (it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

}  // namespace

std::optional<records::TrailerRecord> disketteTrailer(const fs::path& folder, const std::string& fileName) {
    const std::optional<fs::path> file = findByName(folder, fileName);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return std::nullopt;
    std::size_t end = bytes.find_last_not_of("\r\n\x1a");
    if (end == std::string::npos) return std::nullopt;
    const std::size_t begin = bytes.find_last_of("\r\n", end);
    const std::string last = bytes.substr(begin == std::string::npos ? 0 : begin + 1,
                                          end + 1 - (begin == std::string::npos ? 0 : begin + 1));
    try {
        return records::TrailerRecord::parse(last);
    } catch (const records::FieldError&) {
        return std::nullopt;
    }
}

}  // namespace tav::diskette
