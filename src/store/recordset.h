#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"
#include "store/value.h"

namespace tav::store {

// A client-side cursor: the query's rows are read at once and held in memory, so no lock stays
// on the file while a screen moves through them. After open the cursor is on the first row, or
// at both BOF and EOF when there is none.
class Recordset {
  public:
    Recordset() = default;

    // Throws DbError.
    static Recordset open(Database& db, std::string_view sql, std::vector<Value> params = {});
    // Reads the remaining rows of a statement already bound.
    static Recordset fromStatement(Statement& statement);

    std::size_t recordCount() const { return rows_.size(); }
    bool bof() const { return rows_.empty() || pos_ < 0; }
    bool eof() const { return rows_.empty() || pos_ >= static_cast<long>(rows_.size()); }

    // Moving past BOF or EOF throws DbError; moveFirst/moveLast on no rows leave BOF and EOF set.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // The current row's value; throws DbError at BOF/EOF or for an unknown column (names match
    // without regard to case).
    const Value& field(std::string_view column) const;
    bool isNull(std::string_view column) const { return field(column).isNull(); }

    const std::vector<std::string>& columnNames() const { return columns_; }

  private:
    std::size_t columnIndex(std::string_view column) const;

    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
    long pos_ = 0;
};

}  // namespace tav::store
