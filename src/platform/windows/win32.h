#pragma once

// What the Windows half of platform/ shares: error numbers, the current user, and the security
// descriptor that makes a file or folder the current user's alone. For platform/windows only.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tav::platform::win {

// The errno value closest to a Windows error, so that callers and messages read the same on
// both systems (EEXIST, ENOENT, ENOTDIR, ...); EIO when there is none.
int errnoOf(DWORD error);

// Throws std::system_error (generic category) "cannot WHAT PATH: text".
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, DWORD error);

// The error to report when an entry could not be made in `folder`: a "folder" that is a file is
// named as such (ENOTDIR, as on the other systems), not as a path that was not found.
DWORD whyNotMadeIn(const std::filesystem::path& folder, DWORD error);

// A handle closed when it goes out of scope.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = other.release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void reset() {
        if (valid()) ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// The SID of the user this process runs as (copied out of the process token).
const std::vector<unsigned char>& currentUser();
PSID currentUserSid();

// True when `sid` is the current user, or the owner the token gives new objects (an
// administrator's files may be owned by the Administrators group).
bool isCurrentOwner(PSID sid);

// A security descriptor granting the current user everything and nobody else anything, with
// its DACL protected from what the folder above would pass down. A folder's entry is passed on
// to the files and folders made in it (SQLite's journal among them), a file's to nothing.
class OwnerOnly {
  public:
    enum class Kind { File, Folder };
    explicit OwnerOnly(Kind kind);
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }
    PACL dacl() const { return reinterpret_cast<PACL>(const_cast<unsigned char*>(acl_.data())); }

  private:
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

// Gives the open object (opened with WRITE_DAC) the owner-only DACL; false on failure, with
// GetLastError set.
bool makeOwnerOnly(HANDLE object, OwnerOnly::Kind kind);

// The owner of the open object (opened with READ_CONTROL) is the current user.
bool ownedByCurrentUser(HANDLE object);

// The attributes of `path` itself (a link or junction is not followed); INVALID_FILE_ATTRIBUTES
// when it is not there.
DWORD attributesOf(const std::filesystem::path& path);

inline bool isReparsePoint(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Opens `path` itself (never what a reparse point names), folders too, with `access`, sharing
// everything; the handle is invalid on failure.
Handle openItself(const std::filesystem::path& path, DWORD access);

// Six letters and digits, for the names of temporary files.
std::string randomPart();

}  // namespace tav::platform::win
