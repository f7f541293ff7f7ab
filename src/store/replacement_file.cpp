#include "store/replacement_file.h"

#include <string>
#include <utility>
#include <vector>

#include "store/schema.h"
#include "store/totals.h"

namespace tav::store {

namespace fs = std::filesystem;

namespace {

// The new file's own tables: the loan table and its totals.
constexpr const char* kOwnTables = "('tavtrndat', 'tavtrntot')";

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Every other table of the old file comes along as it was (the transmittal records among them).
void carryOtherTables(Database& to, const fs::path& from) {
    to.execute("ATTACH DATABASE ? AS old", {from.string()});
    std::vector<std::string> names;
    std::vector<std::string> definitions;
    {
        Statement tables =
            to.prepare(std::string("SELECT name, sql FROM old.sqlite_schema WHERE type = 'table' ") +
                       "AND name NOT LIKE 'sqlite_%' AND name NOT IN " + kOwnTables + " ORDER BY rowid");
        while (tables.step()) {
            names.push_back(tables.text(0));
            definitions.push_back(tables.text(1));
        }
        Statement indexes =
            to.prepare(std::string("SELECT sql FROM old.sqlite_schema WHERE type = 'index' ") +
                       "AND sql IS NOT NULL AND tbl_name NOT IN " + kOwnTables + " ORDER BY rowid");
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

    // SQLite fills the atomic writer's temporary file by name; the writer syncs it, renames it over
    // the old file and syncs the folder, or removes it.
    ReplacementFile replacement(std::move(*alone), std::make_unique<platform::AtomicFile>(file));
    Database& db = replacement.new_;
    db = Database::open(replacement.file_->tempPath());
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

ReplacementFile::~ReplacementFile() = default;
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept = default;

namespace {

// A failure to reopen leaves `current` closed, and its next use says so.
void reopen(Database& current, const fs::path& file) {
    try {
        current = openLoanFile(file);
    } catch (const DbError&) {
        current.close();
    }
}

}  // namespace

void ReplacementFile::replace(Database& current, const std::function<void(const fs::path&)>& beforeRename,
                              const std::function<void()>& ifRefused) {
    new_.exec("COMMIT");
    // Closed before the writer's own descriptor is, so no lock of SQLite's is let go under it.
    new_.close();
    const fs::path file = current.file();
    if (beforeRename) beforeRename(file);
    // The old file is closed before the new one takes its name: Windows renames over no file held
    // open (SQLite does not share an open file's deletion). Nothing can open it meanwhile: this was
    // its only connection, and the folder is held alone.
    current.close();
    try {
        file_->commit();
    } catch (...) {
        if (ifRefused) ifRefused();
        reopen(current, file);  // the old file, as it was, or the new one if only the folder's sync failed
        throw;
    }
    // The replacement has happened: a failure to reopen is no failure of the replacement.
    reopen(current, file);
}

}  // namespace tav::store
