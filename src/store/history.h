#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "store/database.h"
#include "store/session.h"
#include "store/totals.h"

// The history of every change to the loan table: File Update's adds, updates and deletes, each
// import and restore, each generation. It lives in its own table (tavhistory) of the loan
// database, written inside the transaction of the change it records, so a change that is rolled
// back leaves no entry and an entry never outlives its change. The kept copies of the table are
// whole databases, so they carry the history as it stood.
namespace tav::store {

// Who made a change, when, and for which billing month (MMYYYY; empty when none was given).
struct Actor {
    std::string user;
    std::string month;
    platform::DateTime at;
};

// The logged-in user and the applicable month of the run, at `at`.
Actor actorOf(const Session& session, const platform::DateTime& at);

enum class ChangeKind { Added, Updated, Deleted, Imported, Restored, Generated };

// How a kind is stored ("add", "update", ...), and back; nullopt for a text that is none.
std::string_view kindName(ChangeKind kind);
std::optional<ChangeKind> kindNamed(std::string_view name);

// The loan a change is about; empty for a change of the whole table.
struct LoanRef {
    std::string korno;
    std::string loantype;
    std::string dategranted;
    std::string name;  // "SURNAME, GIVEN M" as the row held it
};

// One field's value before and after, as text: amounts to the cent ("490.50"), texts as
// stored; empty where there was none (an added row's "before").
struct FieldChange {
    std::string field;  // a column of the loan table, or "file", "rows", "total" for the table
    std::string before;
    std::string after;
    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

// The fields of a replacement of the whole table: the file it came from, the rows and the grand
// total before and after.
std::vector<FieldChange> tableReplaced(const std::string& file, const LoanTotals& before,
                                       const LoanTotals& after);

// The fields of a diskette file written from the table: its name, rows and grand total.
std::vector<FieldChange> fileWritten(const std::string& file, const LoanTotals& totals);

// Creates tavhistory where missing. Inside the caller's transaction.
void ensureHistory(Database& db);

// Records one change, one entry per field (one entry without a field when `fields` is empty),
// inside the caller's transaction. Throws DbError.
void recordChange(Database& db, const Actor& who, ChangeKind kind, const LoanRef& loan,
                  const std::vector<FieldChange>& fields);

// One entry as recorded.
struct HistoryEntry {
    std::string at;  // "YYYY-MM-DD HH:MM:SS"
    std::string user;
    std::string month;
    ChangeKind kind = ChangeKind::Updated;
    LoanRef loan;
    FieldChange change;
};

// Every entry of `month` (all when nullopt), in the order the changes were made, one at a time.
void forEachChange(Database& db, const std::optional<std::string>& month,
                   const std::function<void(const HistoryEntry&)>& visit);

// Adds the entries of the attached database `schema`'s history that this one lacks (a kept copy
// being restored, whose history may hold what a newer database never saw). Nothing when that
// database has no history. Inside the caller's transaction.
void bringBackHistory(Database& db, const std::string& schema);

}  // namespace tav::store
