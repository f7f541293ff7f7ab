/*
 * Keeps numbered copies of the loan table in the BACKUP folder, and restores the table from one of
 * them. A TableCopy first holds the old table under a hidden temporary name, made by a database
 * backup or by a hard link to the file itself. keep then trims the folder and links that name
 * under the next number; drop or the destructor removes any temporary name still left, so a
 * replacement that fails keeps nothing. restoreKeptTable attaches a kept file, checks that it
 * holds a loan table with values this program could write, and swaps its rows in inside one
 * transaction.
 */
#include "billing/kept_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "billing/import_messages.h"
#include "platform/atomic_file.h"
#include "platform/device_faults.h"
#include "platform/owner_files.h"
#include "records/detail_record.h"
#include "store/schema.h"
#include "store/totals.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

namespace {

constexpr const char* kPrefix = "tavtrndat-";
constexpr const char* kSuffix = ".db";
// Kept names have six digits for the number, so numbering stops here; past it keep links nothing
// and the destructor drops the temporary copy.
constexpr std::int64_t kLastNumber = 999999;

// A name matches `shape` where '9' stands for any digit.
bool hasShape(const std::string& name, const std::string& shape) {
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // A '9' in the shape needs a digit and any other character must match itself, so hidden
        // temporaries and stray files never count as kept.
        if (shape[i] == '9' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

const std::string kShape = std::string(kPrefix) + "999999-99999999-999999" + kSuffix;
// Named by the clock alone, by earlier versions.
const std::string kDatedShape = std::string(kPrefix) + "99999999-999999-99" + kSuffix;

// The number a kept name carries; 0 for a name of the dated shape; nullopt for any other name.
std::optional<std::int64_t> numberOf(const std::string& name) {
    // The number is the six characters after the ten-character prefix: "tavtrndat-000012-…" gives
    // 12.
    if (hasShape(name, kShape)) return std::stoll(name.substr(std::strlen(kPrefix), 6));
    // Dated names count as 0, so they sort before every numbered copy and are the first removed
    // when room is made.
    if (hasShape(name, kDatedShape)) return 0;
    return std::nullopt;
}

std::string keptName(std::int64_t number, const platform::DateTime& t) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06lld-%04d%02d%02d-%02d%02d%02d%s", kPrefix,
                  static_cast<long long>(number), t.year, t.month, t.day, t.hour, t.minute, t.second,
                  kSuffix);
    return name;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, std::error_code error) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + error.message());
}

// A second name for `source`: true when made, false when the name is taken (by anything, a link
// included, which is never replaced); other failures in `error`.
bool linkAs(const fs::path& source, const fs::path& target, std::error_code& error) {
    fs::create_hard_link(source, target, error);
    if (!error) return true;
    std::error_code there;
    // symlink_status also sees a dangling link at the target; a taken name clears the error so
    // that the caller tries another name instead of failing.
    if (error == std::errc::file_exists || fs::exists(fs::symlink_status(target, there))) error.clear();
    return false;
}

struct Kept {
    std::int64_t number;
    fs::path path;
};

std::vector<Kept> keptIn(const fs::path& folder) {
    std::vector<Kept> out;
    std::error_code ec;
    // A missing or unreadable folder leaves the iterator at its end, giving an empty list rather
    // than an error.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::optional<std::int64_t> number = numberOf(entry.path().filename().string());
        if (!number) continue;
        // Entries that isOwnRegularFile rejects are never listed, numbered from or removed.
        if (!platform::isOwnRegularFile(entry.path())) continue;
        out.push_back({*number, entry.path()});
    }
    // Lowest number first, so keep removes the oldest copies and numbers on from the last one;
    // equal numbers, such as several dated names at 0, are ordered by path.
    std::sort(out.begin(), out.end(), [](const Kept& a, const Kept& b) {
        return a.number != b.number ? a.number < b.number : a.path < b.path;
    });
    return out;
}

// A second name for `source` in `folder`, one the next start's clean-up removes.
fs::path linkUnderTemporaryName(const fs::path& source, const fs::path& folder) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // A taken name draws another six characters and any other failure stops at once; a hundred
    // taken names in a row end in a file_exists failure.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".tavtrndat-";
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        const fs::path temp = folder / name;
        std::error_code error;
        if (linkAs(source, temp, error)) return temp;
        if (error) fail("keep the loan table in", folder, error);
    }
    fail("keep the loan table in", folder, std::make_error_code(std::errc::file_exists));
}

// Detaches the kept copy however the restore ends.
class Attached {
  public:
    Attached(store::Database& db, const fs::path& file) : db_(db) {
        db_.execute("ATTACH DATABASE ? AS kept", {file.string()});
    }
    ~Attached() {
        try {
            db_.exec("DETACH DATABASE kept");
        } catch (const store::DbError&) {
        }
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

  private:
    store::Database& db_;
};

bool holdsRows(store::Database& db) {
    store::Statement any = db.prepare("SELECT EXISTS (SELECT 1 FROM tavtrndat)");
    // EXISTS gives 0 or 1, so an empty table yields false and take and ofFile keep nothing.
    return any.step() && any.integer(0) != 0;
}

// The first amount of the attached copy that this program never writes: text or a blob, or a
// number past what the diskette file could carry (the loan amount to 999,999, penalty and amount
// paid to 99,999.99 either way); as "ROWID, COLUMN".
std::optional<std::string> strangeValueIn(store::Database& db) {
    // Half a unit above the largest amount, so a stored value that rounds to the maximum passes:
    // with kMaxLoanAmount at 999999 the limit is 999999.5.
    const std::string loan = std::to_string(records::DetailRecord::kMaxLoanAmount) + ".5";
    // The same for hundredths, in currency units: a kMaxHundredths of 9999999 gives 9999999.5 /
    // 100.0, which is 99999.995.
    const std::string hundredths =
        "(" + std::to_string(records::DetailRecord::kMaxHundredths) + ".5 / 100.0)";
    std::string sql = "SELECT rowid, CASE";
    for (const auto& [column, limit] : {std::pair{"loanamount", loan}, std::pair{"penaltyamount", hundredths},
                                        std::pair{"amountpaid", hundredths}}) {
        const std::string c = column;
        // Multiplying by 1.0 makes abs compare as a real; a null passes, because its comparison is
        // null and so its WHEN is not taken.
        sql += " WHEN typeof(" + c + ") NOT IN ('integer', 'real', 'null') OR abs(" + c +
               " * 1.0) >= " + limit + " THEN '" + c + "'";
    }
    // The CASE names the first failing column of a row, and only the lowest such rowid is
    // reported, for example "42, amountpaid".
    sql += " END AS strange FROM kept.tavtrndat WHERE strange IS NOT NULL ORDER BY rowid LIMIT 1";
    store::Statement first = db.prepare(sql);
    if (!first.step()) return std::nullopt;
    return std::to_string(first.integer(0)) + ", " + first.text(1);
}

}  // namespace

fs::path keptTablesFolder(const fs::path& programFolder) { return programFolder / "BACKUP"; }

std::vector<fs::path> listKeptTables(const fs::path& folder) {
    std::vector<fs::path> out;
    for (Kept& k : keptIn(folder)) out.push_back(std::move(k.path));
    return out;
}

TableCopy::~TableCopy() { drop(); }

// Clearing temp_ makes a second drop, or the destructor after one, do nothing; a failed remove is
// ignored.
void TableCopy::drop() noexcept {
    std::error_code ec;
    if (!temp_.empty()) fs::remove(temp_, ec);
    temp_.clear();
}

// The moved-from copy is left with no name, so only one of the two ever keeps or removes the file.
TableCopy::TableCopy(TableCopy&& other) noexcept
    : temp_(std::exchange(other.temp_, {})), where_(std::move(other.where_)) {}

TableCopy TableCopy::take(store::Database& db, const KeptTables& where) {
    TableCopy copy;
    // With an empty table the copy has no name, and keep and drop then do nothing.
    if (!holdsRows(db)) return copy;
    // The mode of a BACKUP folder already there changes only once a replacement has happened.
    platform::makeOwnerOnlyFolder(where.folder, platform::ExistingFolder::Leave);
    try {
        copy.temp_ = platform::makeUniqueOwnerOnlyFile(where.folder, ".tavtrndat-");
    } catch (const std::system_error& e) {
        fail("create a copy of the loan table in", where.folder, e.code());
    }
    copy.where_ = where;
    db.backupTo(copy.temp_);
    return copy;
}

TableCopy TableCopy::ofFile(store::Database& db, const KeptTables& where) {
    TableCopy copy;
    if (!holdsRows(db)) return copy;
    platform::makeOwnerOnlyFolder(where.folder, platform::ExistingFolder::Leave);
    // A hard link cannot cross file systems: a BACKUP folder mounted elsewhere gets a real copy.
    if (!platform::onSameVolume(db.file(), where.folder)) return take(db, where);
    // The database file gets a second name; once replaceByNewFile's rename puts the new file in
    // place, this name alone holds the old table.
    copy.temp_ = linkUnderTemporaryName(db.file(), where.folder);
    copy.where_ = where;
    return copy;
}

// Any failure throws into the catch below and leaves temp_ set, so the destructor removes it and
// the replacement stands without a kept copy.
void TableCopy::keep(const fs::path& spare) noexcept {
    if (temp_.empty()) return;
    try {
        std::vector<Kept> kept = keptIn(where_.folder);
        // Numbering goes on from the highest kept copy; the max with 1 makes a folder that holds
        // only dated names, all at 0, start at 1.
        const std::int64_t next = kept.empty() ? 1 : std::max<std::int64_t>(kept.back().number + 1, 1);
        std::error_code ec;
        std::size_t count = kept.size();
        // Room first, so that a kill between the two never leaves more than ten.
        for (const Kept& k : kept) {
            // Removes copies from the oldest until fewer than kKeptTableCount remain; a failed
            // remove leaves count unchanged, so the next oldest is tried.
            if (count < static_cast<std::size_t>(kKeptTableCount)) break;
            // The spare, the file a restore has just read from, is never removed, even when it is
            // the oldest.
            if (!spare.empty() && fs::equivalent(k.path, spare, ec)) continue;
            if (fs::remove(k.path, ec)) --count;
        }
        platform::syncFolder(where_.folder);
        for (std::int64_t number = next; number <= kLastNumber; ++number) {
            const fs::path target = where_.folder / keptName(number, where_.now);
            if (const int err = platform::deviceFault(platform::DeviceStep::Rename))
                fail("keep", target, std::error_code(err, std::generic_category()));
            // A link, not a rename, so that a name taken (by a stranger's file) is never replaced.
            std::error_code error;
            if (linkAs(temp_, target, error)) {
                // The copy now lives under its kept name, so the temporary name goes and is
                // cleared before the destructor could see it.
                fs::remove(temp_, ec);
                temp_.clear();
                platform::syncFolder(where_.folder);
                // Only now is the folder made owner-only; take and ofFile leave the mode of an
                // existing folder as it is.
                platform::makeOwnerOnlyFolder(where_.folder);
                return;
            }
            if (error) fail("keep", target, error);
        }
    } catch (const std::exception&) {
    }
}

ImportResult restoreKeptTable(store::Database& db, const fs::path& copy, const KeptTables& keep,
                              const store::Actor& who) {
    // A bare file name is looked up in the kept folder; a path that has a folder is used as given.
    const fs::path file = copy.has_parent_path() ? copy : keep.folder / copy;
    try {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return {Kind::Failed, 0, file.string() + messages::kNoKeptTable};
        // Made before the transaction, so the transaction ends, committed or not, before the copy
        // is detached.
        Attached attached(db, file);
        {
            store::Statement table = db.prepare(
                "SELECT count(*) FROM kept.sqlite_schema WHERE type = 'table' AND name = 'tavtrndat'");
            if (!table.step() || table.integer(0) == 0)
                return {Kind::Failed, 0, file.string() + messages::kNoKeptTable};
        }
        if (const std::optional<std::string> strange = strangeValueIn(db))
            return {Kind::Failed, 0, file.string() + messages::kStrangeKeptValue + *strange};
        store::Transaction tx(db, store::Transaction::Lock::Deferred);
        // The current table is copied before the delete, and is only kept once the commit has
        // succeeded.
        TableCopy before = TableCopy::take(db, keep);
        const store::LoanTotals was = store::loanTotals(db);
        store::suspendKeptTotals(db);
        db.exec("DELETE FROM main.tavtrndat");
        const long rows = static_cast<long>(
            db.execute(std::string("INSERT INTO main.tavtrndat (") + store::kLoanColumns + ") SELECT " +
                       store::kLoanColumns + " FROM kept.tavtrndat ORDER BY rowid"));
        // Summed from the rows just inserted, because these rows never passed through the reader
        // that counts them on import.
        const store::LoanTotals now = store::sumLoanTotals(db);
        store::resumeKeptTotals(db, now);
        store::bringBackHistory(db, "kept");
        store::recordChange(db, who, store::ChangeKind::Restored, {},
                            store::tableReplaced(file.filename().string(), was, now));
        tx.commit();
        // Passing the restored file as the spare stops trimming from removing the copy just
        // restored from.
        before.keep(file);
        return {Kind::Done, rows, {}};
    } catch (const std::exception& e) {
        // A failure before the commit leaves the Transaction uncommitted, and the TableCopy's
        // destructor removes its temporary copy.
        return {Kind::Failed, 0, messages::kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
