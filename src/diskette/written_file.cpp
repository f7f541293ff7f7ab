/*
 * Looks up a diskette file in a folder by name, ignoring case, and returns its trailer only when
 * the whole file reads under the Restore Backup rules. findByName walks the folder once.
 * disketteTrailer then drains every row through LoanFileReader before asking it for the trailer,
 * and turns any exception into nullopt.
 */
#include "diskette/written_file.h"

#include <system_error>

#include "records/loan_file_reader.h"
#include "text/strings.h"

namespace tav::diskette {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> findByName(const fs::path& folder, const std::string& fileName) {
    std::error_code ec;
    const std::string wanted = text::toLower(fileName);
    // A folder that cannot be listed, or an error partway through the walk, ends the loop and
    // gives nullopt.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (text::toLower(it->path().filename().string()) != wanted) continue;
        // A matching name that is not a regular file, such as a folder, is skipped and the search
        // goes on.
        if (it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

}  // namespace

std::optional<records::TrailerRecord> disketteTrailer(const fs::path& folder, const std::string& fileName) {
    const std::optional<fs::path> file = findByName(folder, fileName);
    if (!file) return std::nullopt;
    // Read as Restore Backup reads it: a trailer stands for the file only when its rows agree.
    try {
        records::LoanFileReader reader(*file, records::ReadRules::restoreBackup());
        records::LoanRow row;
        // The rows themselves are discarded; reading them through is what lets the trailer be
        // checked against them.
        while (reader.next(row)) {
        }
        return reader.trailer();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tav::diskette
