#include "store/database.h"

#include <sqlite3.h>

#include <map>
#include <unordered_map>
#include <mutex>
#include <utility>

#include "platform/owner_files.h"
#include "platform/waiting.h"

namespace tav::store {

namespace {

// Several screens may hold a connection at once; a writer waits for a reader instead of failing.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyStepMs = 10;

// SQLite's own busy timeout in steps the wait can count: after half a second of them the
// process's notice says that this copy waits for another. `tries` counts the calls for this one
// lock, so the time waited is at least tries * kBusyStepMs.
int waitForTheLock(void*, int tries) {
    if (tries * kBusyStepMs >= kBusyTimeoutMs) return 0;
    if (tries * kBusyStepMs == static_cast<int>(platform::kWaitNoticeAfter.count()))
        platform::noticeOtherCopy();
    sqlite3_sleep(kBusyStepMs);
    return 1;
}

// The connections open in this process, by file.
std::mutex openMutex;
std::map<std::string, int> openFiles;

std::string mainFileOf(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    return name != nullptr ? name : "";
}

void countConnection(sqlite3* db, int change) {
    const std::string file = mainFileOf(db);
    if (file.empty()) return;
    const std::lock_guard<std::mutex> guard(openMutex);
    if ((openFiles[file] += change) <= 0) openFiles.erase(file);
}

}  // namespace

struct Database::KeptStatements {
    struct Entry {
        Statement statement;
        bool inUse = false;
    };
    std::unordered_map<std::string, Entry> bySql;
};

KeptStatement::KeptStatement(Statement& kept, bool& inUse) : statement_(&kept), inUse_(&inUse) {
    inUse = true;
}

KeptStatement::KeptStatement(Statement own) : own_(std::move(own)), statement_(&*own_) {}

KeptStatement::~KeptStatement() {
    statement_->reset();
    statement_->clearBindings();
    if (inUse_ != nullptr) *inUse_ = false;
}

Database::Database(sqlite3* db) : db_(db), kept_(std::make_unique<KeptStatements>()) {}

Database::Database() = default;

Database::~Database() { close(); }

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), kept_(std::move(other.kept_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        kept_ = std::move(other.kept_);
    }
    return *this;
}

namespace {

// Members' names and loans: a new file is owner-only from its first byte, whatever the umask, and
// an existing one of ours is made so. What stops the open itself is left for SQLite to report,
// and a file of another user's that we may write is used as it is. A symlink is never followed:
// it is refused, before SQLite could create its target or write the tables into another file.
void makeOwnerOnly(const std::filesystem::path& file) {
    if (platform::makeOwnerOnlyFile(file) == platform::OwnerOnlyFile::Link)
        throw DbError("cannot open " + file.string() +
                          ": it is a symbolic link, and the loan database is "
                          "never opened through one; remove the link or put the database file itself there",
                      SQLITE_CANTOPEN);
}

// SQLite's journal beside the file: a link there would make every write fail with a message
// naming neither, so it is named here.
void refuseLinkedJournal(const std::filesystem::path& file) {
    const std::filesystem::path journal = file.string() + "-journal";
    if (platform::isLink(journal))
        throw DbError("cannot open " + file.string() + ": its journal " + journal.string() +
                          " is a symbolic link, and the database's journal is never written through "
                          "one; remove the link",
                      SQLITE_CANTOPEN);
}

// SQLite refuses a link anywhere in the path it is given; only the file's own name is ours to
// judge, so the folders are given to it resolved.
std::filesystem::path resolvedFolder(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::canonical(
        file.has_parent_path() ? file.parent_path() : std::filesystem::path("."), ec);
    return ec ? file : folder / file.filename();
}

}  // namespace

Database Database::open(const std::filesystem::path& file) {
    makeOwnerOnly(file);
    refuseLinkedJournal(file);
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(reinterpret_cast<const char*>(resolvedFolder(file).u8string().c_str()), &db,
                        // One thread uses a connection, so SQLite need not lock it on every call.
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                        nullptr);
    if (rc != SQLITE_OK) {
        std::string message =
            "cannot open " + file.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, waitForTheLock, nullptr);
    countConnection(db, 1);
    return Database(db);
}

void Database::close() {
    if (db_ == nullptr) return;
    countConnection(db_, -1);
    kept_.reset();
    // Statements are owned by their callers and must be gone first; close_v2 defers until then.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::filesystem::path Database::file() const { return db_ != nullptr ? mainFileOf(db_) : ""; }

int Database::connectionsToFile() const {
    const std::string file = db_ != nullptr ? mainFileOf(db_) : "";
    if (file.empty()) return 0;
    const std::lock_guard<std::mutex> guard(openMutex);
    const auto found = openFiles.find(file);
    return found != openFiles.end() ? found->second : 0;
}

void Database::exec(std::string_view sql) {
    if (db_ == nullptr) throw DbError("database is not open", SQLITE_MISUSE);
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DbError(message + " in: " + text, rc);
    }
}

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    while (st.step()) {
    }
    return sqlite3_changes64(db_);
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

KeptStatement Database::kept(std::string_view sql) {
    if (db_ == nullptr) throw DbError("database is not open", SQLITE_MISUSE);
    auto found = kept_->bySql.find(std::string(sql));
    if (found == kept_->bySql.end())
        found = kept_->bySql.emplace(std::string(sql), KeptStatements::Entry{Statement(db_, sql)}).first;
    if (found->second.inUse) return KeptStatement(Statement(db_, sql));
    return KeptStatement(found->second.statement, found->second.inUse);
}

void Database::backupTo(const std::filesystem::path& target) {
    if (db_ == nullptr) throw DbError("database is not open", SQLITE_MISUSE);
    Database copy = open(target);
    sqlite3_backup* backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
    if (backup == nullptr)
        throw DbError("cannot copy the database: " + copy.lastError(), sqlite3_errcode(copy.db_));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        throw DbError("cannot copy the database to " + target.string() + ": " +
                          sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished),
                      stepped != SQLITE_DONE ? stepped : finished);
    }
    copy.close();
}

std::string Database::lastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "database is not open";
}

Transaction::Transaction(Database& db, Lock lock) : db_(db) {
    db_.exec(lock == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.exec("ROLLBACK");
    } catch (const DbError&) {
        // SQLite may already have rolled back on its own after the error that got us here.
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    done_ = true;
}

}  // namespace tav::store
