#include "store/recordset.h"

#include <sqlite3.h>

#include <algorithm>

namespace tav::store {

namespace {

// Column names are SQL identifiers, matched as SQLite matches them: ASCII letters without regard
// to case. Folded inline: a screen looks up every field of a row by name on each key, and a call
// into the C library per character cost more than the row's look-up.
bool sameName(std::string_view a, std::string_view b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](unsigned char x, unsigned char y) { return fold(x) == fold(y); });
}

}  // namespace

Recordset Recordset::open(Database& db, std::string_view sql, std::vector<Value> params) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    return fromStatement(st);
}

Recordset Recordset::fromStatement(Statement& statement) {
    Recordset rs;
    const int n = statement.columnCount();
    for (int i = 0; i < n; ++i) rs.columns_.push_back(statement.columnName(i));
    while (statement.step()) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(statement.value(i));
        rs.rows_.push_back(std::move(row));
    }
    rs.pos_ = rs.rows_.empty() ? -1 : 0;
    return rs;
}

void Recordset::moveFirst() { pos_ = rows_.empty() ? -1 : 0; }

void Recordset::moveLast() { pos_ = static_cast<long>(rows_.size()) - 1; }

void Recordset::moveNext() {
    if (eof()) throw DbError("move past the end of the records", SQLITE_RANGE);
    ++pos_;
}

void Recordset::movePrevious() {
    if (bof()) throw DbError("move before the first record", SQLITE_RANGE);
    --pos_;
}

std::size_t Recordset::columnIndex(std::string_view column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (sameName(columns_[i], column)) return i;
    }
    throw DbError("no column named " + std::string(column), SQLITE_RANGE);
}

const Value& Recordset::field(std::string_view column) const {
    const std::size_t index = columnIndex(column);
    if (bof() || eof()) throw DbError("no current record", SQLITE_RANGE);
    return rows_[static_cast<std::size_t>(pos_)][index];
}

}  // namespace tav::store
