#include "billing/kept_tables.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "billing/import_messages.h"
#include "platform/atomic_file.h"
#include "platform/owner_files.h"
#include "store/schema.h"
#include "store/totals.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

namespace {

constexpr const char* kPrefix = "tavtrndat-";
constexpr const char* kSuffix = ".db";
constexpr int kMaxPerSecond = 99;

// "tavtrndat-YYYYMMDD-HHMMSS-NN.db"
bool isKeptName(const std::string& name) {
    static const std::string shape = std::string(kPrefix) + "99999999-999999-99" + kSuffix;
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (shape[i] == '9' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

std::string keptName(const platform::DateTime& t, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d%02d%02d-%02d%02d%02d-%02d%s", kPrefix, t.year, t.month, t.day,
                  t.hour, t.minute, t.second, number, kSuffix);
    return name;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, std::error_code error) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + error.message());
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

}  // namespace

fs::path keptTablesFolder(const fs::path& programFolder) { return programFolder / "BACKUP"; }

std::vector<fs::path> listKeptTables(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && isKeptName(entry.path().filename().string()))
            out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TableCopy::~TableCopy() {
    std::error_code ec;
    if (ownSource_) fs::remove(source_, ec);
    if (!named_.empty()) {
        fs::remove(named_, ec);
        try {
            platform::syncFolder(where_.folder);
        } catch (const std::exception&) {
        }
    }
}

TableCopy::TableCopy(TableCopy&& other) noexcept
    : source_(std::move(other.source_)),
      ownSource_(std::exchange(other.ownSource_, false)),
      named_(std::move(other.named_)),
      where_(std::move(other.where_)) {
    other.source_.clear();
    other.named_.clear();
}

namespace {

bool holdsRows(store::Database& db) {
    store::Statement any = db.prepare("SELECT EXISTS (SELECT 1 FROM tavtrndat)");
    return any.step() && any.integer(0) != 0;
}

}  // namespace

TableCopy TableCopy::take(store::Database& db, const KeptTables& where) {
    TableCopy copy;
    if (!holdsRows(db)) return copy;
    // The mode of a BACKUP folder already there changes only once a replacement has happened.
    platform::makeOwnerOnlyFolder(where.folder, platform::ExistingFolder::Leave);
    try {
        copy.source_ = platform::makeUniqueOwnerOnlyFile(where.folder, ".tavtrndat-");
    } catch (const std::system_error& e) {
        fail("create a copy of the loan table in", where.folder, e.code());
    }
    copy.ownSource_ = true;
    copy.where_ = where;
    db.backupTo(copy.source_);
    return copy;
}

TableCopy TableCopy::ofFile(store::Database& db, const KeptTables& where) {
    TableCopy copy;
    if (!holdsRows(db)) return copy;
    platform::makeOwnerOnlyFolder(where.folder, platform::ExistingFolder::Leave);
    // A hard link cannot cross file systems: a BACKUP folder mounted elsewhere gets a real copy.
    if (!platform::onSameVolume(db.file(), where.folder)) return take(db, where);
    copy.source_ = db.file();
    copy.where_ = where;
    return copy;
}

void TableCopy::name() {
    if (source_.empty()) return;
    for (int number = 1; number <= kMaxPerSecond; ++number) {
        const fs::path target = where_.folder / keptName(where_.now, number);
        std::error_code ec;
        fs::create_hard_link(source_, target, ec);
        if (!ec) {
            named_ = target;
            if (ownSource_) fs::remove(source_, ec);
            ownSource_ = false;
            source_.clear();
            platform::syncFolder(where_.folder);
            return;
        }
        std::error_code there;
        if (ec != std::errc::file_exists && !fs::exists(fs::symlink_status(target, there)))
            fail("keep the copy of the loan table as", target, ec);
    }
    fail("name the copy of the loan table in", where_.folder, std::make_error_code(std::errc::file_exists));
}

void TableCopy::rotate(const fs::path& spare) noexcept {
    if (named_.empty()) return;
    named_.clear();
    try {
        std::vector<fs::path> kept = listKeptTables(where_.folder);
        std::error_code ec;
        const std::size_t all = kept.size();
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const fs::path& p) { return fs::equivalent(p, spare, ec); }),
                   kept.end());
        const std::size_t keepOthers = kKeptTableCount - (all - kept.size());
        for (std::size_t i = 0; i + keepOthers < kept.size(); ++i) fs::remove(kept[i], ec);
        platform::syncFolder(where_.folder);
        platform::makeOwnerOnlyFolder(where_.folder);
    } catch (const std::exception&) {
    }
}

ImportResult restoreKeptTable(store::Database& db, const fs::path& copy, const KeptTables& keep) {
    const fs::path file = copy.has_parent_path() ? copy : keep.folder / copy;
    try {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return {Kind::Failed, 0, file.string() + messages::kNoKeptTable};
        Attached attached(db, file);
        {
            store::Statement table = db.prepare(
                "SELECT count(*) FROM kept.sqlite_schema WHERE type = 'table' AND name = 'tavtrndat'");
            if (!table.step() || table.integer(0) == 0)
                return {Kind::Failed, 0, file.string() + messages::kNoKeptTable};
        }
        store::Transaction tx(db, store::Transaction::Lock::Deferred);
        TableCopy before = TableCopy::take(db, keep);
        store::suspendKeptTotals(db);
        db.exec("DELETE FROM main.tavtrndat");
        const long rows = static_cast<long>(
            db.execute(std::string("INSERT INTO main.tavtrndat (") + store::kLoanColumns + ") SELECT " +
                       store::kLoanColumns + " FROM kept.tavtrndat ORDER BY rowid"));
        store::resumeKeptTotals(db, store::sumLoanTotals(db));
        before.name();
        tx.commit();
        before.rotate(file);
        return {Kind::Done, rows, {}};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, messages::kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
