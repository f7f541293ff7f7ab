#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/database.h"
#include "store/recordset.h"
#include "store/value.h"

namespace tav::store {

// What Next and Prev walk on the File Update screen: every loan row in KOR-number order (rows of
// one number in the order they were stored), or one member's rows in stored order. Only the
// current row is held; the place is a key, (korno, rowid), and each move is one bound query the
// korno index answers at once, so a walk costs the same at any size and a row added or deleted
// meanwhile never throws it off. Like a recordset it stands on a row, before the first (BOF) or
// past the last (EOF); on no rows at both.
class LoanWalk {
  public:
    LoanWalk() = default;  // walks nothing: at BOF and EOF

    // On the first row. Throws DbError. The database must outlive the walk.
    static LoanWalk allRows(Database& db);
    // When `loans` is given, the member's number of rows is read by the same statement as the
    // first row and stored there: a find is then one look-up under one read lock, not two.
    static LoanWalk memberRows(Database& db, std::string korno, std::size_t* loans = nullptr);
    // The walk of every row, standing at this key: on its row, or, when the row is gone, in its
    // place, so Next and Prev go to the rows on either side.
    static LoanWalk allRowsAt(Database& db, std::string korno, std::int64_t rowid);

    // The rows walked: the table's (kept with its totals) or the member's (counted on the index).
    std::size_t recordCount() const;
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }

    // As a recordset's: moving past BOF or EOF throws DbError.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // The current row: one row, or none at BOF, at EOF and in the place of a gone row.
    const Recordset& row() const { return row_; }
    const Value& field(std::string_view column) const { return row_.field(column); }
    bool isNull(std::string_view column) const { return row_.isNull(column); }

  private:
    enum class Step { First, Last, Next, Previous };

    void move(Step step);
    // Stands on `found`, the row a move of `step` read (none: past an end).
    void land(Step step, Recordset found);

    Database* db_ = nullptr;
    bool member_ = false;
    std::string korno_;  // the member's; in the walk of every row, the current row's
    std::int64_t rowid_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    Recordset row_;
};

}  // namespace tav::store
