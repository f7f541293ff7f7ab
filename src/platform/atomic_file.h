#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tav::platform {

// A file written in pieces to a temporary file beside `target` and renamed over it by commit(),
// so a crash or a failure leaves either the old file or the new one, never half of one. The new
// file gets `mode` (0600, owner-only, unless told otherwise), never the mode of what stood at
// `target` before: not that of an old file, and never that of a link's target. The temporary
// file is created owner-only and given its mode before the first byte is written, and the rename
// replaces a symlink standing at `target` rather than writing through it. On a file system that
// keeps no modes (a FAT diskette) the file is written all the same. Destroyed without commit(),
// it removes the temporary file and leaves the target untouched. Failures throw
// std::system_error with the OS error number and text. On Windows a mode without bits for the
// group and others is a security descriptor granting the current user alone, nothing inherited;
// any other mode gives the file what its folder passes down.
//
// A file rendered by another component that writes by file name (a PDF writer) goes the same
// way: let it write to tempPath() (it is the same file this object holds open), then commit().
// The temporary name is ".NAME.tmp-XXXXXX" beside the target; see cleanup.h.
class AtomicFile {
  public:
    explicit AtomicFile(const std::filesystem::path& target, unsigned mode = 0600);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& tempPath() const { return temp_; }
    void write(std::string_view bytes);
    // Syncs the data, renames it over the target and syncs the folder entry, in that order, so
    // that a crash at any point leaves the old file or the whole new one. A failure before the
    // rename leaves the target untouched and removes the temporary file; a folder sync that fails
    // after it throws as well, the new file in place but not known to survive a power cut.
    void commit();

  private:
    void flush();
    // Writes `bytes` to the temporary file now (this system's half).
    void writeThrough(std::string_view bytes);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string buffer_;
};

// The whole of `bytes` through an AtomicFile.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0600);

// A copy of `source` through an AtomicFile: the target is the old file or the whole copy, `mode`.
void copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        unsigned mode = 0600);

// A new or renamed entry only survives a power cut once its folder is on disk. Throws
// std::system_error when the disk refuses (not on a file system that cannot sync folders).
void syncFolder(const std::filesystem::path& folder);

// What makeOwnerOnlyFolder does with a folder that is already there (one of this user's).
enum class ExistingFolder { MakeOwnerOnly, Leave };

// Creates `folder` owner-only (0700) when missing, whatever the umask, and makes an existing one
// of this user's so unless told to leave it; a symlink standing there is used as it is, never
// changed. Its parents are created as create_directories would. Throws std::system_error.
void makeOwnerOnlyFolder(const std::filesystem::path& folder,
                         ExistingFolder existing = ExistingFolder::MakeOwnerOnly);

}  // namespace tav::platform
