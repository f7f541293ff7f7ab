/*
 * Keeps the change history in its own tavhistory table: it creates the table, appends entries,
 * reads them back and merges in entries from an attached database. Each ChangeKind is stored as a
 * short word from the single kKindNames table, which kindName and kindNamed both search, so the
 * stored text and the enum stay in step. recordChange and bringBackHistory write inside whatever
 * transaction the caller holds. forEachChange hands each row to the visitor as it steps.
 * tableReplaced and fileWritten build the field lists for changes to the whole table.
 */
#include "store/history.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace tav::store {

namespace {

// The (month, at) index serves forEachChange's month filter together with its ORDER BY at. seq, as
// INTEGER PRIMARY KEY, is the rowid, which orders entries written within the same second.
constexpr const char* kHistoryTable = R"sql(
CREATE TABLE IF NOT EXISTS tavhistory (
    seq INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    username TEXT NOT NULL,
    month TEXT NOT NULL,
    action TEXT NOT NULL,
    korno TEXT NOT NULL,
    loantype TEXT NOT NULL,
    dategranted TEXT NOT NULL,
    name TEXT NOT NULL,
    field TEXT NOT NULL,
    oldvalue TEXT NOT NULL,
    newvalue TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS tavhistory_month ON tavhistory (month, at);
)sql";

// Every column but seq, in the table's order: an entry is these values.
constexpr const char* kEntryColumns =
    "at, username, month, action, korno, loantype, dategranted, name, field, oldvalue, newvalue";

// These words are what the action column holds. Renaming one would make older entries unreadable,
// because forEachChange skips any action it cannot name.
constexpr std::array<std::pair<ChangeKind, const char*>, 6> kKindNames{{
    {ChangeKind::Added, "add"},
    {ChangeKind::Updated, "update"},
    {ChangeKind::Deleted, "delete"},
    {ChangeKind::Imported, "import"},
    {ChangeKind::Restored, "restore"},
    {ChangeKind::Generated, "generate"},
}};

// Every part is zero-padded to a fixed width (a month of 3 becomes "03"), so the text sorts in
// time order, which ORDER BY at relies on.
std::string timeText(const platform::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Only letters, digits and underscores pass. The schema name is pasted into the SQL text, because
// a name cannot be bound as a value.
bool isPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

}  // namespace

Actor actorOf(const Session& session, const platform::DateTime& at) {
    return {session.userName, session.applicMonth, at};
}

std::string_view kindName(ChangeKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    // Gives an empty view only for a value outside the six listed kinds.
    return {};
}

std::optional<ChangeKind> kindNamed(std::string_view name) {
    for (const auto& [k, n] : kKindNames)
        if (name == n) return k;
    return std::nullopt;
}

std::vector<FieldChange> tableReplaced(const std::string& file, const LoanTotals& before,
                                       const LoanTotals& after) {
    // The "0.00" pattern gives amounts to the cent, as FieldChange's values are kept.
    const auto money = [](text::Money m) { return text::formatMoney(m, "0.00"); };
    // A replaced table is recorded as three entries: file, rows and total. The file has no before
    // value.
    return {{"file", {}, file},
            {"rows", std::to_string(before.rows), std::to_string(after.rows)},
            {"total", money(before.grandTotal()), money(after.grandTotal())}};
}

std::vector<FieldChange> fileWritten(const std::string& file, const LoanTotals& totals) {
    // Writing a file changes no rows, so each field has only an after value.
    return {{"file", {}, file},
            {"rows", {}, std::to_string(totals.rows)},
            {"total", {}, text::formatMoney(totals.grandTotal(), "0.00")}};
}

void ensureHistory(Database& db) { db.exec(kHistoryTable); }

void recordChange(Database& db, const Actor& who, ChangeKind kind, const LoanRef& loan,
                  const std::vector<FieldChange>& fields) {
    // A single statement serves every field of the change: it is rebound and reset between rows
    // rather than prepared again.
    Statement insert = db.prepare(std::string("INSERT INTO tavhistory (") + kEntryColumns +
                                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The time is formatted once, so every entry of one change carries the same at.
    const std::string at = timeText(who.at);
    const auto add = [&](const FieldChange& f) {
        insert.bind(1, at)
            .bind(2, who.user)
            .bind(3, who.month)
            .bind(4, kindName(kind))
            .bind(5, loan.korno)
            .bind(6, loan.loantype)
            .bind(7, loan.dategranted)
            .bind(8, loan.name)
            .bind(9, f.field)
            .bind(10, f.before)
            .bind(11, f.after);
        // All eleven parameters are rebound before each step, so no value carries over from the
        // previous field. reset lets the same statement run again.
        insert.step();
        insert.reset();
    };
    // A change with no fields still leaves one entry, whose field, before and after are empty
    // strings, as the NOT NULL columns require.
    if (fields.empty()) add({});
    for (const FieldChange& f : fields) add(f);
}

void forEachChange(Database& db, const std::optional<std::string>& month,
                   const std::function<void(const HistoryEntry&)>& visit) {
    // The month condition, and so its single placeholder, exists only when a month is given.
    // Ordering by at and then seq returns entries in the order they were written.
    Statement query = db.prepare(std::string("SELECT ") + kEntryColumns + " FROM tavhistory" +
                                 (month ? " WHERE month = ?" : "") + " ORDER BY at, seq");
    if (month) query.bind(1, *month);
    // One entry is reused across rows. Every member is overwritten before each visit, so a skipped
    // row leaves nothing behind.
    HistoryEntry e;
    while (query.step()) {
        e.at = query.text(0);
        e.user = query.text(1);
        e.month = query.text(2);
        const std::optional<ChangeKind> kind = kindNamed(query.text(3));
        if (!kind) continue;  // written by a later version: not ours to name
        e.kind = *kind;
        e.loan = {query.text(4), query.text(5), query.text(6), query.text(7)};
        e.change = {query.text(8), query.text(9), query.text(10)};
        visit(e);
    }
}

void bringBackHistory(Database& db, const std::string& schema) {
    // Anything but a plain name is refused before any SQL is built, because the name becomes part
    // of the statement text.
    if (!isPlainName(schema)) throw std::invalid_argument("not a schema name: " + schema);
    {
        // The inner block ends the count statement before the insert runs on the same connection.
        Statement has = db.prepare("SELECT count(*) FROM " + schema +
                                   ".sqlite_schema WHERE type = 'table' AND name = 'tavhistory'");
        // No row, or a count of zero, means the attached database has no history table, so there
        // is nothing to add.
        if (!has.step() || has.integer(0) == 0) return;
    }
    // An entry is the same entry when every value is: the history has no other key that a copy
    // and the database it came from would share.
    db.exec(std::string("INSERT INTO main.tavhistory (") + kEntryColumns + ") SELECT " + kEntryColumns +
            " FROM " + schema + ".tavhistory AS k WHERE NOT EXISTS (SELECT 1 FROM main.tavhistory AS h WHERE " +
            "h.at = k.at AND h.username = k.username AND h.month = k.month AND h.action = k.action AND " +
            "h.korno = k.korno AND h.loantype = k.loantype AND h.dategranted = k.dategranted AND " +
            "h.name = k.name AND h.field = k.field AND h.oldvalue = k.oldvalue AND h.newvalue = k.newvalue) " +
            "ORDER BY k.seq");
}

}  // namespace tav::store
