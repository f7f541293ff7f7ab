#include "store/loan_walk.h"

#include <sqlite3.h>

#include "store/totals.h"

namespace tav::store {

namespace {

// Rows of one KOR number keep their stored order, which is also the order of their index entries.
constexpr const char* kFirst = "SELECT rowid, * FROM tavtrndat ORDER BY korno, rowid LIMIT 1";
constexpr const char* kLast = "SELECT rowid, * FROM tavtrndat ORDER BY korno DESC, rowid DESC LIMIT 1";
constexpr const char* kNext =
    "SELECT rowid, * FROM tavtrndat WHERE (korno, rowid) > (?, ?) ORDER BY korno, rowid LIMIT 1";
constexpr const char* kPrevious =
    "SELECT rowid, * FROM tavtrndat WHERE (korno, rowid) < (?, ?) ORDER BY korno DESC, rowid DESC LIMIT 1";
constexpr const char* kMemberFirst = "SELECT rowid, * FROM tavtrndat WHERE korno = ? ORDER BY rowid LIMIT 1";
// The first row and, beside it, the member's count: the count's own look-up on the index costs
// about as much as the row's, and a second statement would take the file's read lock again.
constexpr const char* kMemberFirstCounted =
    "SELECT rowid, *, (SELECT count(*) FROM tavtrndat WHERE korno = ?1) AS memberloans FROM tavtrndat "
    "WHERE korno = ?1 ORDER BY rowid LIMIT 1";
constexpr const char* kMemberLast =
    "SELECT rowid, * FROM tavtrndat WHERE korno = ? ORDER BY rowid DESC LIMIT 1";
constexpr const char* kMemberNext =
    "SELECT rowid, * FROM tavtrndat WHERE korno = ? AND rowid > ? ORDER BY rowid LIMIT 1";
constexpr const char* kMemberPrevious =
    "SELECT rowid, * FROM tavtrndat WHERE korno = ? AND rowid < ? ORDER BY rowid DESC LIMIT 1";

}  // namespace

LoanWalk LoanWalk::allRows(Database& db) {
    LoanWalk walk;
    walk.db_ = &db;
    walk.move(Step::First);
    return walk;
}

LoanWalk LoanWalk::memberRows(Database& db, std::string korno, std::size_t* loans) {
    LoanWalk walk;
    walk.db_ = &db;
    walk.member_ = true;
    walk.korno_ = std::move(korno);
    if (loans == nullptr) {
        walk.move(Step::First);
        return walk;
    }
    KeptStatement query = db.kept(kMemberFirstCounted);
    query->bind(1, walk.korno_);
    walk.land(Step::First, Recordset::fromStatement(*query));
    *loans = walk.bof_ ? 0 : static_cast<std::size_t>(walk.field("memberloans").asInt64());
    return walk;
}

LoanWalk LoanWalk::allRowsAt(Database& db, std::string korno, std::int64_t rowid) {
    LoanWalk walk;
    walk.db_ = &db;
    walk.korno_ = std::move(korno);
    walk.rowid_ = rowid;
    walk.bof_ = false;
    walk.eof_ = false;
    KeptStatement query = db.kept("SELECT rowid, * FROM tavtrndat WHERE korno = ? AND rowid = ?");
    query->bind(1, walk.korno_).bind(2, rowid);
    walk.row_ = Recordset::fromStatement(*query);
    return walk;
}

std::size_t LoanWalk::recordCount() const {
    if (db_ == nullptr) return 0;
    if (!member_) return static_cast<std::size_t>(loanTotals(*db_).rows);
    KeptStatement count = db_->kept("SELECT count(*) FROM tavtrndat WHERE korno = ?");
    count->bind(1, korno_);
    return count->step() ? static_cast<std::size_t>(count->integer(0)) : 0;
}

void LoanWalk::moveFirst() { move(Step::First); }

void LoanWalk::moveLast() { move(Step::Last); }

void LoanWalk::moveNext() {
    if (eof()) throw DbError("move past the end of the records", SQLITE_RANGE);
    move(bof() ? Step::First : Step::Next);
}

void LoanWalk::movePrevious() {
    if (bof()) throw DbError("move before the first record", SQLITE_RANGE);
    move(eof() ? Step::Last : Step::Previous);
}

void LoanWalk::move(Step step) {
    if (db_ == nullptr) return;
    const char* sql = nullptr;
    switch (step) {
        case Step::First:
            sql = member_ ? kMemberFirst : kFirst;
            break;
        case Step::Last:
            sql = member_ ? kMemberLast : kLast;
            break;
        case Step::Next:
            sql = member_ ? kMemberNext : kNext;
            break;
        case Step::Previous:
            sql = member_ ? kMemberPrevious : kPrevious;
            break;
    }
    // Kept prepared for the connection's life: each key of the screen is one of these look-ups.
    KeptStatement query = db_->kept(sql);
    int index = 1;
    if (member_) query->bind(index++, korno_);
    if (step == Step::Next || step == Step::Previous) {
        if (!member_) query->bind(index++, korno_);
        query->bind(index, rowid_);
    }
    land(step, Recordset::fromStatement(*query));
}

void LoanWalk::land(Step step, Recordset found) {
    if (found.recordCount() == 0) {
        // Past an end a walk keeps its last key, as a recordset keeps its rows: the way back
        // starts from there. An empty walk stands at both ends.
        row_ = {};
        const bool none = step == Step::First || step == Step::Last;
        bof_ = none || step == Step::Previous;
        eof_ = none || step == Step::Next;
        return;
    }
    rowid_ = found.field("rowid").asInt64();
    if (!member_) korno_ = found.field("korno").asText();
    row_ = std::move(found);
    bof_ = false;
    eof_ = false;
}

}  // namespace tav::store
