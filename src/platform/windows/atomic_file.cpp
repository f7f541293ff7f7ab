#include "platform/atomic_file.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

#include "platform/atomic_file_buffer.h"
#include "platform/device_faults.h"
#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

// A step the failing device of the tests refuses, with its error number.
[[noreturn]] void failWith(const std::string& what, const fs::path& path, int err) {
    throw std::system_error(err, std::generic_category(), "cannot " + what + " " + path.string());
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

void writeAll(HANDLE h, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (const int err = deviceFault(DeviceStep::Write)) failWith("write", path, err);
        if (!::WriteFile(h, bytes.data(), piece, &written, nullptr)) win::fail("write", path, ::GetLastError());
        bytes.remove_prefix(written);
    }
}

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Owner-only unless the mode lets the group or others in; then the folder's own rules apply.
bool ownerOnly(unsigned mode) { return (mode & 077) == 0; }

}  // namespace

// A folder's entries are on disk once its handle is flushed. A folder that cannot be opened for
// it (one we may not write) is left as it is, as the renames themselves write through; so is a
// file system that cannot flush a folder at all.
void syncFolder(const fs::path& folder) {
    if (const int err = deviceFault(DeviceStep::FolderSync)) failWith("sync the folder", folder, err);
    win::Handle h = win::openItself(folder, GENERIC_READ | GENERIC_WRITE);
    if (!h.valid() || ::FlushFileBuffers(h.get())) return;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED && error != ERROR_ACCESS_DENIED &&
        error != ERROR_INVALID_PARAMETER)
        win::fail("sync the folder", folder, error);
}

AtomicFile::AtomicFile(const fs::path& target, unsigned mode) : target_(target) {
    const fs::path folder = folderOf(target);
    win::OwnerOnly security(win::OwnerOnly::Kind::File);
    // Others may open it while it is ours (a PDF writer writes it by name), never delete it.
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temp = folder / ("." + target.filename().string() + ".tmp-" + win::randomPart());
        win::Handle h(::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, kShare,
                                    ownerOnly(mode) ? security.attributes() : nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid()) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            win::fail("create a temporary file in", folder, win::whyNotMadeIn(folder, error));
        }
        fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDWR | _O_BINARY);
        if (fd_ < 0) {
            h.reset();
            ::DeleteFileW(temp.c_str());
            win::fail("create a temporary file in", folder, ERROR_TOO_MANY_OPEN_FILES);
        }
        h.release();
        temp_ = temp;
        buffer_.reserve(kBufferSize);
        return;
    }
    win::fail("create a temporary file in", folder, ERROR_FILE_EXISTS);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::_close(fd_);
    if (!temp_.empty()) ::DeleteFileW(temp_.c_str());
}

void AtomicFile::writeThrough(std::string_view bytes) { writeAll(handleOf(fd_), bytes, temp_); }

// MoveFileEx, not ReplaceFile: ReplaceFile would give the new file the old one's security and
// attributes, and the new file's own are the point. A link standing at the target is replaced,
// never written through; the rename itself is written through to the disk before it returns.
void AtomicFile::commit() {
    flush();
    if (const int err = deviceFault(DeviceStep::Sync)) failWith("sync", temp_, err);
    if (!::FlushFileBuffers(handleOf(fd_))) win::fail("sync", temp_, ::GetLastError());
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0) win::fail("write", temp_, ERROR_WRITE_FAULT);
    if (const int err = deviceFault(DeviceStep::Rename)) failWith("replace", target_, err);
    if (!::MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        // A folder standing at the name is said to be one, as on the other systems.
        const DWORD attributes = win::attributesOf(target_);
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !win::isReparsePoint(attributes))
            failWith("replace", target_, EISDIR);
        win::fail("replace", target_, error);
    }
    temp_.clear();
    syncFolder(folderOf(target_));
}

void copyFileAtomically(const fs::path& source, const fs::path& target, unsigned mode) {
    win::Handle in(::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.valid()) win::fail("read", source, ::GetLastError());
    AtomicFile file(target, mode);
    std::string chunk(kBufferSize, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
            win::fail("read", source, ::GetLastError());
        if (got == 0) break;
        file.write(std::string_view(chunk.data(), got));
    }
    // Let go before the rename: the target may be the source itself, and no file held open
    // without sharing its deletion can be renamed over.
    in.reset();
    file.commit();
}

void makeOwnerOnlyFolder(const fs::path& folder, ExistingFolder existing) {
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
    }
    win::OwnerOnly security(win::OwnerOnly::Kind::Folder);
    if (::CreateDirectoryW(folder.c_str(), security.attributes())) {
        syncFolder(folderOf(folder));
        return;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) win::fail("create", folder, win::whyNotMadeIn(folderOf(folder), error));
    const DWORD attributes = win::attributesOf(folder);
    if (win::isReparsePoint(attributes)) return;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        win::fail("create", folder, ERROR_DIRECTORY);
    if (existing == ExistingFolder::Leave) return;
    win::Handle h = win::openItself(folder, READ_CONTROL | WRITE_DAC);
    if (!h.valid() || !win::ownedByCurrentUser(h.get())) return;
    if (!win::makeOwnerOnly(h.get(), win::OwnerOnly::Kind::Folder) && ::GetLastError() != ERROR_ACCESS_DENIED)
        win::fail("set the security of", folder, ::GetLastError());
}

}  // namespace tav::platform
