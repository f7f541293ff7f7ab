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
// was, the transmittal table too) named "tavtrndat-NNNNNN-YYYYMMDD-HHMMSS.db" in the program
// folder's BACKUP folder, owner-only: NNNNNN is a number one above the highest kept, so the order
// of the copies never depends on the clock (the date and time are there for the clerk). Copies
// named "tavtrndat-YYYYMMDD-HHMMSS-NN.db" by earlier versions count as older than any other. The
// newest ten are kept.
namespace tav::billing {

inline constexpr int kKeptTableCount = 10;

// Where copies go and the time their names carry.
struct KeptTables {
    std::filesystem::path folder;
    platform::DateTime now;
};

// The program folder's BACKUP folder.
std::filesystem::path keptTablesFolder(const std::filesystem::path& programFolder);

// The copies in `folder`, oldest first (by the number in their names): only regular files of this
// user's with exactly a kept copy's name; a link is never followed, a stranger never counted.
std::vector<std::filesystem::path> listKeptTables(const std::filesystem::path& folder);

// The table about to be replaced, held under a temporary name in BACKUP (".tavtrndat-XXXXXX",
// which the next start's clean-up removes) until the replacement has happened; only then does
// keep() give it its kept name. So no kill and no failure ever leaves a kept copy of a table that
// was not replaced, nor a kept copy that is a second name of the live database file, nor more
// than ten copies; a replacement that fails leaves BACKUP exactly as it was.
class TableCopy {
  public:
    TableCopy() = default;
    ~TableCopy();
    TableCopy(TableCopy&& other) noexcept;
    TableCopy& operator=(TableCopy&&) = delete;
    TableCopy(const TableCopy&) = delete;
    TableCopy& operator=(const TableCopy&) = delete;

    // A copy of the database taken inside the transaction that is about to replace the loan
    // table: it needs that transaction begun deferred, so the copy reads exactly what it will
    // replace. Nothing is copied when the loan table is empty: there is nothing to lose. Throws
    // DbError or std::runtime_error.
    static TableCopy take(store::Database& db, const KeptTables& where);
    // The database file itself, by a second name (no space, no copy): for a replacement that puts
    // a new file in its place and leaves the old one untouched. Nothing when the table is empty.
    static TableCopy ofFile(store::Database& db, const KeptTables& where);
    // Once the replacement has happened: the oldest copies go until nine are left (`spare`, the
    // copy being restored from, is never one of those that go), then this one takes its kept
    // name. Never throws: the replacement has happened; a copy that cannot be named is dropped.
    void keep(const std::filesystem::path& spare = {}) noexcept;
    // The copy goes now, as when this is destroyed without keep(): while the file it names is
    // not open, for Windows removes no name of a file held open.
    void drop() noexcept;

  private:
    std::filesystem::path temp_;
    KeptTables where_;
};

// Replaces the loan table with the rows of the kept copy `copy` (a path, or a name in the
// BACKUP folder of `keep`), in one transaction, after keeping the table it replaces as any
// import does. The copy's history comes back with it (the entries this database lacks), and the
// restore is recorded as made by `who`. Never throws.
ImportResult restoreKeptTable(store::Database& db, const std::filesystem::path& copy, const KeptTables& keep,
                              const store::Actor& who = {});

}  // namespace tav::billing
