#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "billing/import_result.h"
#include "platform/clock.h"
#include "store/database.h"
#include "store/history.h"

// The loan table as it stood before each import or restore, kept so that a wrong file imported
// by mistake can be undone. Each copy is a whole SQLite database (every column and value as it
// was, the transmittal table too) named "tavtrndat-YYYYMMDD-HHMMSS-NN.db" in the program
// folder's BACKUP folder, owner-only; the newest ten are kept.
namespace tav::billing {

inline constexpr int kKeptTableCount = 10;

// Where copies go and the time their names carry.
struct KeptTables {
    std::filesystem::path folder;
    platform::DateTime now;
};

// The program folder's BACKUP folder.
std::filesystem::path keptTablesFolder(const std::filesystem::path& programFolder);

// The copies in `folder`, oldest first (by the date and number in their names).
std::vector<std::filesystem::path> listKeptTables(const std::filesystem::path& folder);

// A copy of the database taken inside the transaction that is about to replace the loan table:
// take() needs that transaction begun deferred, so the copy reads exactly what it will replace.
// name() gives it its dated name just before the commit (a hard link: no space, no copy); once
// the commit has succeeded, rotate() drops the oldest beyond ten. A copy named but never rotated
// (the commit failed) and a copy never named are removed when the object goes, so a replacement
// that fails leaves BACKUP exactly as it was.
class TableCopy {
  public:
    TableCopy() = default;
    ~TableCopy();
    TableCopy(TableCopy&& other) noexcept;
    TableCopy& operator=(TableCopy&&) = delete;
    TableCopy(const TableCopy&) = delete;
    TableCopy& operator=(const TableCopy&) = delete;

    // Nothing is copied when the loan table is empty: there is nothing to lose. Throws DbError or
    // std::runtime_error.
    static TableCopy take(store::Database& db, const KeptTables& where);
    // The database file itself is kept, as it stands when named: for a replacement that puts a
    // new file in its place and leaves the old one untouched. Nothing when the table is empty.
    static TableCopy ofFile(store::Database& db, const KeptTables& where);
    // Throws std::runtime_error; the replacement must then not be committed.
    void name();
    // After the commit. `spare` (the copy being restored from) is never the one dropped. Never
    // throws: the replacement has happened, and an old copy left over is no harm.
    void rotate(const std::filesystem::path& spare = {}) noexcept;

  private:
    std::filesystem::path source_;
    bool ownSource_ = false;  // a copy of our own, gone once named
    std::filesystem::path named_;
    KeptTables where_;
};

// Replaces the loan table with the rows of the kept copy `copy` (a path, or a name in the
// BACKUP folder of `keep`), in one transaction, after keeping the table it replaces as any
// import does. The copy's history comes back with it (the entries this database lacks), and the
// restore is recorded as made by `who`. Never throws.
ImportResult restoreKeptTable(store::Database& db, const std::filesystem::path& copy, const KeptTables& keep,
                              const store::Actor& who = {});

}  // namespace tav::billing
