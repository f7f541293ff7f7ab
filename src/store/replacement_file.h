#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/cleanup.h"
#include "store/database.h"

namespace tav::store {

// A loan database built in a new file beside the one open, then put in its place by one rename.
// Replacing every row this way costs what filling an empty table costs: nothing of the old file
// is rewritten or journaled, and the old file itself, untouched, can be kept as the copy of the
// table it held. Until the rename the old file is exactly as it was; a replacement that ends any
// other way leaves no trace of the new file.
class ReplacementFile {
  public:
    // Only when `current` is the only connection to its file in this process and no other copy
    // of the program runs in its folder (held alone until the end); otherwise nullopt, and the
    // table must be replaced in place. The new file has every table of the current one, their
    // rows, except tavtrndat's, which is empty and without its korno index and kept totals'
    // triggers; it is in one transaction, unjournaled (it is nobody's until the rename). Throws
    // DbError or std::runtime_error.
    static std::optional<ReplacementFile> beside(Database& current);

    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    Database& db() { return new_; }

    // Commits the new file, calls `beforeRename` with the current file when given (the last
    // moment to refuse: a throw leaves everything as it was), closes `current`, syncs the new
    // file, renames it over the current one, syncs the folder and reopens `current` on whichever
    // file then has the name (the old one when the rename failed). Throws DbError or
    // std::runtime_error.
    // `ifRefused`, when given, runs after a failed rename or sync while `current` is still closed.
    void replace(Database& current,
                 const std::function<void(const std::filesystem::path&)>& beforeRename = {},
                 const std::function<void()>& ifRefused = {});

  private:
    ReplacementFile(platform::ProgramFolderAlone alone, std::unique_ptr<platform::AtomicFile> file)
        : alone_(std::move(alone)), file_(std::move(file)) {}

    platform::ProgramFolderAlone alone_;
    std::unique_ptr<platform::AtomicFile> file_;  // the new file, named as the program's temporary files
    Database new_;                                // after file_, so it closes first
};

}  // namespace tav::store
