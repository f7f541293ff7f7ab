/*
 * Wraps one SQLite prepared statement. The constructor compiles exactly one statement, the bind
 * family passes values to sqlite3_bind_* and turns any failing return code into a DbError, step
 * walks the result rows, and the column readers convert the current row's values. The sqlite3_stmt
 * handle has one owner: a move hands it over and nulls the source, so only one object finalizes
 * it. Name lookups go through a case-folded map built on first use and cached in the object. Calls
 * follow SQLite's order: bind, step until false, reset before running again.
 */
#include "store/statement.h"

#include <sqlite3.h>

#include <utility>

#include "text/strings.h"

namespace tav::store {

namespace {

// Folds ASCII letters only, so "KorNo" and "korno" give one key, while other bytes, UTF-8 among
// them, stay as they are.
std::string foldedName(std::string_view name) {
    std::string s(name);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (db_ == nullptr) throw DbError("database is not open", SQLITE_MISUSE);
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        throw DbError(std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql), rc);
    }
    // A successful prepare of text holding no statement, such as "" or only spaces, leaves the
    // handle null.
    if (stmt_ == nullptr) throw DbError("no statement in: " + std::string(sql), SQLITE_MISUSE);
    // A second statement would run unbound and unseen; refuse it.
    if (!text::trim(std::string_view(tail, sql.data() + sql.size() - tail)).empty()) {
        // Released here because no destructor runs for a constructor that throws.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError("more than one statement in: " + std::string(sql), SQLITE_MISUSE);
    }
}

// Finalizing a null handle does nothing, so moved-from and failed objects are destroyed without
// harm.
Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      columns_(std::move(other.columns_)) {}

// The self-check keeps a self-move from finalizing the handle it would then keep.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        columns_ = std::move(other.columns_);
    }
    return *this;
}

void Statement::check(int rc, const char* what) const {
    if (rc != SQLITE_OK) throw DbError(std::string(what) + ": " + sqlite3_errmsg(db_), rc);
}

Statement& Statement::bind(int index, std::string_view value) {
    // A non-null pointer even for empty text, so "" binds as text and not as null.
    check(sqlite3_bind_text(stmt_, index, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::bindStatic(int index, std::string_view value) {
    check(sqlite3_bind_text(stmt_, index, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                            SQLITE_STATIC),
          "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

Statement& Statement::bind(int index, const Value& value) {
    // Null, integer and real are tested first; every other kind of value binds as text.
    if (value.isNull()) return bind(index, nullptr);
    if (value.isInteger()) return bind(index, value.asInt64());
    if (value.isReal()) return bind(index, value.asDouble());
    return bind(index, std::string_view(value.asText()));
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

Statement& Statement::bindAll(const std::vector<Value>& values) {
    // Checked before any binding, so a mismatch binds nothing: two parameters and three values
    // give "statement takes 2 values, 3 given".
    if (static_cast<int>(values.size()) != parameterCount()) {
        throw DbError("statement takes " + std::to_string(parameterCount()) + " values, " +
                          std::to_string(values.size()) + " given",
                      SQLITE_RANGE);
    }
    for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, SQLITE_BUSY for one, throws with SQLite's message.
    throw DbError(std::string("step: ") + sqlite3_errmsg(db_), rc);
}

void Statement::reset() { sqlite3_reset(stmt_); }

void Statement::clearBindings() { sqlite3_clear_bindings(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    // SQLite returns no name for a bad index or a failed allocation; that gives empty text.
    return name == nullptr ? std::string() : std::string(name);
}

int Statement::columnIndex(std::string_view name) const {
    if (columns_.empty()) {
        // Filled from the last column to the first, so the lowest index wins when names fold
        // alike: in "SELECT a, A" the name "a" maps to 0.
        for (int i = columnCount() - 1; i >= 0; --i) columns_[foldedName(columnName(i))] = i;
    }
    const auto it = columns_.find(foldedName(name));
    if (it == columns_.end()) throw DbError("no column named " + std::string(name), SQLITE_RANGE);
    return it->second;
}

bool Statement::isNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

std::string Statement::text(int index) const {
    // Text is read before its byte count, so the count is that of the text as converted, and
    // embedded NUL bytes are kept.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    if (p == nullptr) return {};
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

double Statement::real(int index) const { return sqlite3_column_double(stmt_, index); }

std::int64_t Statement::integer(int index) const { return sqlite3_column_int64(stmt_, index); }

Value Statement::value(int index) const {
    // Chosen by the stored type of the current row's value; text and blobs both fall to the
    // default and are read as text.
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER:
            return Value(integer(index));
        case SQLITE_FLOAT:
            return Value(real(index));
        case SQLITE_NULL:
            return Value();
        default:
            return Value(text(index));
    }
}

}  // namespace tav::store
