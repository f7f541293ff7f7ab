/*
 * Writes a file through a hidden temporary beside it and renames it over the target only in
 * commit, so the target holds either its old bytes or all the new ones. AtomicFile creates the
 * temporary, and commit flushes what is buffered, fsyncs, closes, renames and then syncs the
 * folder. The destructor closes the descriptor and removes the temporary whenever the rename has
 * not happened. copyFileAtomically streams a source through an AtomicFile, and makeOwnerOnlyFolder
 * makes a 0700 folder. Before each step deviceFault is asked, and a non-zero number it gives is
 * thrown as that step's failure.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/atomic_file_buffer.h"
#include "platform/device_faults.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

// The error number travels with the text, for the callers that show it.
[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
    // The text reads, for example, "cannot write /data/tavdata.db", and the generic category lets
    // callers compare the code with std::errc values.
    throw std::system_error(err, std::generic_category(), "cannot " + what + " " + path.string());
}

// A write may take fewer bytes than asked, so the loop drops what was taken and sends the rest: 10
// bytes with a write of 4 leave 6 for the next pass.
void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        if (const int err = deviceFault(DeviceStep::Write)) fail("write", path, err);
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A bare name such as "tavdata.db" gives ".", so the temporary and the folder sync stay in the
// current folder.
fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

void syncFolder(const fs::path& folder) {
    if (const int err = deviceFault(DeviceStep::FolderSync)) fail("sync the folder", folder, err);
    // When the folder cannot be opened, nothing is synced and nothing is thrown.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const int synced = ::fsync(fd);
    // errno is kept before close, which may overwrite it.
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; that is no failure of this one.
    if (synced != 0 && err != EINVAL && err != ENOTSUP && err != EOPNOTSUPP)
        fail("sync the folder", folder, err);
}

AtomicFile::AtomicFile(const fs::path& target, unsigned mode) : target_(target) {
    const fs::path folder = folderOf(target);
    // Being in the target's own folder keeps the rename on one file system: BACKUP/tavdata.db
    // gives BACKUP/.tavdata.db.tmp- and six characters chosen by mkostemp.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) fail("create a temporary file in", folder, errno);
    // temp_ is set only after the file exists, so the destructor never unlinks a name that was not
    // made here.
    temp_ = pattern;
    // We own the file just made, so a refusal can only come from a file system that keeps no
    // modes; there the file is written as it allows.
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0 && errno != EPERM && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        fail("set the mode of", temp_, errno);
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::writeThrough(std::string_view bytes) { writeAll(fd_, bytes, temp_); }

// The data is synced before the rename, so the target's name never points at bytes not yet on
// disk.
void AtomicFile::commit() {
    flush();
    if (const int err = deviceFault(DeviceStep::Sync)) fail("sync", temp_, err);
    if (::fsync(fd_) != 0) fail("sync", temp_, errno);
    const int fd = fd_;
    // fd_ is cleared before close, so the destructor does not close it a second time when close
    // fails.
    fd_ = -1;
    if (::close(fd) != 0) fail("write", temp_, errno);
    if (const int err = deviceFault(DeviceStep::Rename)) fail("replace", target_, err);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("replace", target_, errno);
    // Once renamed the temporary's name is gone, and clearing it stops the destructor from
    // unlinking that name later.
    temp_.clear();
    // A failure here is thrown after the target has already been replaced.
    syncFolder(folderOf(target_));
}

// On any throw the AtomicFile's destructor removes the partial temporary and the target is left as
// it was, and the input is closed on both paths.
void copyFileAtomically(const fs::path& source, const fs::path& target, unsigned mode) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("read", source, errno);
    try {
        AtomicFile file(target, mode);
        std::string chunk(kBufferSize, '\0');
        for (;;) {
            const ssize_t n = ::read(in, chunk.data(), chunk.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("read", source, errno);
            }
            if (n == 0) break;
            file.write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        }
        file.commit();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

void makeOwnerOnlyFolder(const fs::path& folder, ExistingFolder existing) {
    // The check on the parent skips "/", whose parent is itself. An error from create_directories
    // is ignored, and the mkdir below reports a missing parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken more than group and others away.
        ::chmod(folder.c_str(), 0700);
        // The parent is synced so that the new entry lasts.
        syncFolder(folderOf(folder));
        return;
    }
    if (errno != EEXIST) fail("create", folder, errno);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) fail("look at the folder", folder, errno);
    // A link at the name is neither followed nor changed.
    if (S_ISLNK(st.st_mode)) return;
    if (!S_ISDIR(st.st_mode)) fail("create", folder, ENOTDIR);
    // Only with MakeOwnerOnly, only for a folder of this user's, and only when its mode differs
    // from 0700; EPERM is let pass.
    if (existing == ExistingFolder::MakeOwnerOnly && st.st_uid == ::geteuid() &&
        (st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0 && errno != EPERM)
        fail("set the mode of", folder, errno);
}

}  // namespace tav::platform
