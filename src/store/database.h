#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/statement.h"
#include "store/value.h"

struct sqlite3;

namespace tav::store {

// A statement of a connection's kept ones (Database::kept), in use for one run: reset and
// unbound when the handle goes, so no read stays open on the file between runs and the next run
// starts clean. When the kept statement is already in use (a run inside a run of the same SQL),
// the handle prepares its own for the one run.
class KeptStatement {
  public:
    KeptStatement(Statement& kept, bool& inUse);
    explicit KeptStatement(Statement own);
    ~KeptStatement();
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;

    Statement& operator*() const { return *statement_; }
    Statement* operator->() const { return statement_; }

  private:
    std::optional<Statement> own_;
    Statement* statement_ = nullptr;
    bool* inUse_ = nullptr;
};

// A connection to one SQLite file. Move-only; the connection closes with the object.
class Database {
  public:
    Database();
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `file`, creating it when missing. A new file is owner-only (0600) whatever the umask,
    // before SQLite writes a byte to it, and an existing file of this user's is made so; SQLite
    // gives its journal the same mode. A symlink at `file` is refused, never followed (links in
    // the folders above it are fine). Throws DbError.
    static Database open(const std::filesystem::path& file);

    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Runs SQL without values (schema, pragmas, transaction control); may hold several statements.
    void exec(std::string_view sql);
    // Runs one statement with its values bound in order; returns the number of rows changed.
    std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {});
    Statement prepare(std::string_view sql);
    // The statement for `sql`, prepared on its first use and kept until the connection closes:
    // the screens repeat a few look-ups on every key, and compiling the SQL costs several times
    // the indexed look-up itself. Throws DbError.
    KeptStatement kept(std::string_view sql);

    // Copies the whole database into `target` (a new or empty file) with SQLite's backup API,
    // reading through this connection, so inside a read transaction it copies what that
    // transaction sees. Throws DbError.
    void backupTo(const std::filesystem::path& target);

    std::string lastError() const;
    sqlite3* handle() const { return db_; }

    // The file this connection has open (absolute), and how many connections of this process
    // have that file open now, this one included. A file may only be replaced under a connection
    // that is its only one.
    std::filesystem::path file() const;
    int connectionsToFile() const;

  private:
    struct KeptStatements;

    explicit Database(sqlite3* db);
    sqlite3* db_ = nullptr;
    std::unique_ptr<KeptStatements> kept_;
};

// Begins at construction; rolls back when destroyed without commit(), so an exception in the
// middle of a bulk change leaves the tables as they were.
class Transaction {
  public:
    // Immediate takes the write lock at once, so a bulk change never fails half-way on a lock
    // upgrade. Deferred takes no lock until the first read, for a change that must first read
    // (or copy) the database as it stands; its first write may then fail as busy.
    enum class Lock { Immediate, Deferred };

    explicit Transaction(Database& db, Lock lock = Lock::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace tav::store
