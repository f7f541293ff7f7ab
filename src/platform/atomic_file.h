#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tav::platform {

// A file written in pieces to a temporary file beside `target` and renamed over it by commit(),
// so a crash or a failure leaves either the old file or the new one, never half of one. An
// existing target keeps its permissions; a new one gets `newFileMode` (0600 for a file only its
// owner may read). The temporary file is created 0600 and given its mode before the first byte
// is written, and the rename replaces a symlink standing at `target` rather than writing through
// it. Destroyed without commit(), it removes the temporary file and leaves the target untouched.
// Failures throw std::system_error with the OS error number and text.
class AtomicFile {
  public:
    explicit AtomicFile(const std::filesystem::path& target, unsigned newFileMode = 0644);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The new file gets `mode` whatever stood at the target before: for files only the owner may read.
    void setMode(unsigned mode);
    void write(std::string_view bytes);
    // Syncs the data, renames it over the target and syncs the folder entry.
    void commit();

  private:
    void flush();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string buffer_;
};

// The whole of `bytes` through an AtomicFile.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         unsigned newFileMode = 0644);

// A copy of `source` through an AtomicFile: the target is the old file or the whole copy.
void copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

// A new or renamed entry only survives a power cut once its folder is on disk.
void syncFolder(const std::filesystem::path& folder);

}  // namespace tav::platform
