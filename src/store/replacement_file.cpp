#include "store/replacement_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "store/schema.h"
#include "store/totals.h"

namespace tav::store {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void syncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("sync", file, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) fail("sync", file, error);
}

// Every other table of the old file comes along as it was (the transmittal records among them);
// the loan table and its totals are the new file's own.
void carryOtherTables(Database& to, const fs::path& from) {
    to.execute("ATTACH DATABASE ? AS old", {from.string()});
    std::vector<std::string> names;
    std::vector<std::string> definitions;
    {
        Statement tables = to.prepare(
            "SELECT name, sql FROM old.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "AND name NOT IN ('tavtrndat', 'tavtrntot') ORDER BY rowid");
        while (tables.step()) {
            names.push_back(tables.text(0));
            definitions.push_back(tables.text(1));
        }
        Statement indexes = to.prepare(
            "SELECT sql FROM old.sqlite_schema WHERE type = 'index' AND sql IS NOT NULL "
            "AND tbl_name NOT IN ('tavtrndat', 'tavtrntot') ORDER BY rowid");
        while (indexes.step()) definitions.push_back(indexes.text(0));
    }
    for (const std::string& definition : definitions) to.exec(definition);
    for (const std::string& name : names)
        to.exec("INSERT INTO main." + quoted(name) + " SELECT * FROM old." + quoted(name));
    to.exec("DETACH DATABASE old");
}

}  // namespace

std::optional<ReplacementFile> ReplacementFile::beside(Database& current) {
    const fs::path file = current.file();
    if (file.empty() || current.connectionsToFile() != 1) return std::nullopt;
    std::optional<platform::ProgramFolderAlone> alone = platform::claimProgramFolderAlone(file.parent_path());
    if (!alone) return std::nullopt;

    // Named as the program's other temporary files, so one a killed run left is removed at the
    // next start.
    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) fail("create a new loan database in", file.parent_path(), errno);
    ::close(fd);
    ReplacementFile replacement(std::move(*alone), pattern);
    Database& db = replacement.new_;
    db = Database::open(replacement.temp_);
    // Unjournaled and unsynced while it is filled: until the rename it is nobody's, and it is
    // synced whole before it takes the old file's place.
    db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    carryOtherTables(db, file);
    db.exec("BEGIN");
    createLoanSchema(db);
    db.exec(kDropKornoIndex);
    suspendKeptTotals(db);
    return replacement;
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : alone_(std::move(other.alone_)), temp_(std::move(other.temp_)), new_(std::move(other.new_)) {
    other.temp_.clear();
}

ReplacementFile::~ReplacementFile() {
    new_.close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacementFile::replace(Database& current, const std::function<void(const fs::path&)>& beforeRename) {
    new_.exec("COMMIT");
    new_.close();
    syncFile(temp_);
    const fs::path file = current.file();
    beforeRename(file);
    if (::rename(temp_.c_str(), file.c_str()) != 0)
        fail("put the new loan database in place of", file, errno);
    temp_.clear();
    platform::syncFolder(file.parent_path());
    // The replacement has happened: a failure to reopen leaves `current` closed, and its next use
    // says so, rather than calling the replacement failed.
    try {
        current = openLoanFile(file);
    } catch (const DbError&) {
        current.close();
    }
}

}  // namespace tav::store
