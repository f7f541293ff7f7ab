#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tav::store {

// Every database failure, with SQLite's own message.
class DbError : public std::runtime_error {
  public:
    DbError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// One prepared statement. Values are only ever bound, never pasted into the SQL text.
// Parameter indexes count from 1, column indexes from 0, as in SQLite.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view value);
    // Binds the text without copying it: it must stay unchanged until the statement is stepped
    // and reset, or bound anew.
    Statement& bindStatic(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, const Value& value);

    int parameterCount() const;
    // Binds values to parameters 1..n; their number must match the statement's.
    Statement& bindAll(const std::vector<Value>& values);

    // True while a row is available.
    bool step();
    // Ready to run again; bound values stay.
    void reset();
    void clearBindings();

    int columnCount() const;
    std::string columnName(int index) const;
    // Column names are matched without regard to case; an unknown name throws DbError.
    int columnIndex(std::string_view name) const;

    bool isNull(int index) const;
    std::string text(int index) const;  // null gives empty text
    double real(int index) const;       // null gives 0
    std::int64_t integer(int index) const;
    Value value(int index) const;

    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    std::string text(std::string_view name) const { return text(columnIndex(name)); }
    double real(std::string_view name) const { return real(columnIndex(name)); }
    std::int64_t integer(std::string_view name) const { return integer(columnIndex(name)); }
    Value value(std::string_view name) const { return value(columnIndex(name)); }

  private:
    void check(int rc, const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    mutable std::unordered_map<std::string, int> columns_;
};

}  // namespace tav::store
