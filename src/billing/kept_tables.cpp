#include "billing/kept_tables.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "billing/import_messages.h"
#include "platform/atomic_file.h"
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

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(error));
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
    if (ownSource_) ::unlink(source_.c_str());
    if (!named_.empty()) {
        ::unlink(named_.c_str());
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
    std::string pattern = (where.folder / ".tavtrndat-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) fail("create a copy of the loan table in", where.folder, errno);
    ::close(fd);
    copy.source_ = pattern;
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
    struct stat file {};
    struct stat folder {};
    if (::stat(db.file().c_str(), &file) != 0 || ::stat(where.folder.c_str(), &folder) != 0 ||
        file.st_dev != folder.st_dev)
        return take(db, where);
    copy.source_ = db.file();
    copy.where_ = where;
    return copy;
}

void TableCopy::name() {
    if (source_.empty()) return;
    for (int number = 1; number <= kMaxPerSecond; ++number) {
        const fs::path target = where_.folder / keptName(where_.now, number);
        if (::link(source_.c_str(), target.c_str()) == 0) {
            named_ = target;
            if (ownSource_) ::unlink(source_.c_str());
            ownSource_ = false;
            source_.clear();
            platform::syncFolder(where_.folder);
            return;
        }
        if (errno != EEXIST) fail("keep the copy of the loan table as", target, errno);
    }
    fail("name the copy of the loan table in", where_.folder, EEXIST);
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
