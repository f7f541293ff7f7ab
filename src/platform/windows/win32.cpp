/*
 * Implements the shared Windows helpers. They map Win32 errors to errno values, read the current
 * user's SIDs from the process token and cache them, and build the owner-only security descriptor
 * and apply it to an open object. They also check an object's owner, open paths without following
 * reparse points, and make random name parts. The token SIDs are read on first use and kept for
 * the life of the process; isCurrentOwner and OwnerOnly both depend on them.
 */
#include "platform/windows/win32.h"

#include <aclapi.h>

#include <cerrno>
#include <mutex>
#include <random>
#include <system_error>

namespace tav::platform::win {

namespace fs = std::filesystem;

// Each listed error maps to one errno value, and any other falls to EIO; ERROR_SHARING_VIOLATION,
// for example, gives EBUSY.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

void fail(const std::string& what, const fs::path& path, DWORD error) {
    throw std::system_error(errnoOf(error), std::generic_category(), "cannot " + what + " " + path.string());
}

DWORD whyNotMadeIn(const fs::path& folder, DWORD error) {
    // Only not-found errors are looked at again; every other error is returned unchanged.
    if (error != ERROR_PATH_NOT_FOUND && error != ERROR_FILE_NOT_FOUND) return error;
    // The nearest entry above that is there decides.
    for (fs::path above = folder; !above.empty(); above = above.parent_path()) {
        const DWORD attributes = attributesOf(above);
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? ERROR_DIRECTORY : error;
        // The parent of a root is the root itself, so without this test the loop would never end.
        if (above == above.parent_path()) break;
    }
    return error;
}

namespace {

std::vector<unsigned char> copySid(PSID sid) {
    // An empty vector stands for "no SID", and asSid turns it into nullptr.
    if (sid == nullptr || !::IsValidSid(sid)) return {};
    const DWORD length = ::GetLengthSid(sid);
    std::vector<unsigned char> out(length);
    if (!::CopySid(length, out.data(), sid)) return {};
    return out;
}

// The SID the token gives for `kind` (TokenUser or TokenOwner). The token's answer holds
// pointers into itself, so the SID is copied out before that answer goes.
std::vector<unsigned char> tokenSid(TOKEN_INFORMATION_CLASS kind) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> answer(size);
    std::vector<unsigned char> sid;
    if (size > 0 && ::GetTokenInformation(token, kind, answer.data(), size, &size)) {
        sid = copySid(kind == TokenUser ? reinterpret_cast<const TOKEN_USER*>(answer.data())->User.Sid
                                        : reinterpret_cast<const TOKEN_OWNER*>(answer.data())->Owner);
    }
    ::CloseHandle(token);
    return sid;
}

struct TokenSids {
    std::vector<unsigned char> user;
    std::vector<unsigned char> owner;
};

const TokenSids& tokenSids() {
    // A function-local static is built once, even with many threads; if a read fails, the empty
    // SID stays cached.
    static const TokenSids sids{tokenSid(TokenUser), tokenSid(TokenOwner)};
    return sids;
}

PSID asSid(const std::vector<unsigned char>& bytes) {
    return bytes.empty() ? nullptr : const_cast<unsigned char*>(bytes.data());
}

}  // namespace

const std::vector<unsigned char>& currentUser() { return tokenSids().user; }

PSID currentUserSid() { return asSid(tokenSids().user); }

bool isCurrentOwner(PSID sid) {
    if (sid == nullptr || !::IsValidSid(sid)) return false;
    const TokenSids& s = tokenSids();
    // A match with either the user SID or the token's default owner counts as the current user.
    for (const auto* mine : {&s.user, &s.owner}) {
        if (!mine->empty() && ::EqualSid(sid, asSid(*mine))) return true;
    }
    return false;
}

OwnerOnly::OwnerOnly(Kind kind) {
    PSID user = currentUserSid();
    const DWORD sidLength = user != nullptr ? ::GetLengthSid(user) : 0;
    // Room for the ACL header and one entry whose SidStart DWORD is replaced by the SID, plus 16
    // spare bytes; a 28-byte SID gives 8+12-4+28+16 = 60.
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sidLength + 16);
    ::InitializeAcl(dacl(), static_cast<DWORD>(acl_.size()), ACL_REVISION);
    // Without a user there is no entry at all: nobody may open it, rather than everybody.
    if (user != nullptr) {
        // A folder's entry is inherited by both the files and the folders made in it.
        const DWORD inherit = kind == Kind::Folder ? (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) : 0;
        ::AddAccessAllowedAceEx(dacl(), ACL_REVISION, inherit, FILE_ALL_ACCESS, user);
    }
    ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor_, TRUE, dacl(), FALSE);
    ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    // attributes_ points at descriptor_, whose DACL points into acl_, so these pointers hold only
    // while this object lives where it is.
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

// The descriptor is set on the object itself (SetKernelObjectSecurity), not through
// SetSecurityInfo: Wine's SetSecurityInfo leaves a file it is given open to everyone. Nothing made
// below a folder needs what the folder passes on: every file and folder of ours gets its own.
bool makeOwnerOnly(HANDLE object, OwnerOnly::Kind kind) {
    OwnerOnly security(kind);
    // PROTECTED_DACL_SECURITY_INFORMATION stops the new DACL from taking on entries from the
    // parent folder.
    return ::SetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                     security.attributes()->lpSecurityDescriptor) != 0;
}

bool ownedByCurrentUser(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Only the owner is asked for; it points into descriptor, so it is compared before descriptor
    // is freed.
    if (::GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                          nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool mine = isCurrentOwner(owner);
    ::LocalFree(descriptor);
    return mine;
}

DWORD attributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

Handle openItself(const fs::path& path, DWORD access) {
    return Handle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::string randomPart() {
    static std::mutex mutex;
    // The seed mixes random_device with the process id in the high bits and the tick count.
    static std::mt19937_64 engine{std::random_device{}() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                                  ::GetTickCount64()};
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The engine is shared by every caller, so drawing from it is serialised.
    const std::lock_guard<std::mutex> guard(mutex);
    // sizeof counts the trailing NUL, so minus 2 gives the inclusive range 0 to 61, one index per
    // letter or digit.
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string out;
    // Each of the six characters is drawn on its own, so the part can repeat letters.
    for (int i = 0; i < 6; ++i) out += kLetters[pick(engine)];
    return out;
}

}  // namespace tav::platform::win
