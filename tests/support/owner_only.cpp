/*
 * Reads back who besides the owner may reach a path, and opens a path to everyone or plants a
 * symbolic link, each by the platform's own calls. It uses security descriptors and Win32 links on
 * Windows, and mode bits and std::filesystem elsewhere. On Windows, othersLetIn relies on
 * currentUser and underWine to decide which access entries are the owner's own, and on sidText to
 * name the rest.
 */
#include "support/owner_only.h"

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <vector>
#else
#include <sys/stat.h>

#include <cstdio>
#endif

namespace tav::testing {

namespace fs = std::filesystem;

#ifdef _WIN32

bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

namespace {

// Returns the current user's SID as bytes copied out of the token buffer, so it outlives the
// token; it is empty when the token cannot be opened or read. The first GetTokenInformation call
// only learns the buffer size.
std::vector<unsigned char> currentUser() {
    HANDLE token = nullptr;
    std::vector<unsigned char> out;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return out;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        out.assign(static_cast<unsigned char*>(sid), static_cast<unsigned char*>(sid) + ::GetLengthSid(sid));
    }
    ::CloseHandle(token);
    return out;
}

std::string sidText(PSID sid) {
    wchar_t* text = nullptr;
    // Returns "?" when the SID cannot be turned into text; otherwise the wide string is narrowed
    // through fs::path.
    if (!::ConvertSidToStringSidW(sid, &text)) return "?";
    const std::string out = fs::path(text).string();
    ::LocalFree(text);
    return out;
}

}  // namespace

std::string othersLetIn(const fs::path& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return "its security descriptor cannot be read";
    std::vector<unsigned char> user = currentUser();
    std::string others;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    const bool wine = underWine();
    // A null DACL grants every account full access.
    if (dacl == nullptr) {
        others = "no DACL: everyone";
    } else {
        // Wine makes up the descriptor from the Unix mode and never marks it protected.
        if (!wine && (control & SE_DACL_PROTECTED) == 0) others = "inherits from its folder; ";
        PSID system = nullptr;
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
        // Only allow entries are reported, since deny entries let no one in. When the current user
        // could not be found, every allow entry counts as another account's.
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!::GetAce(dacl, i, &ace)) continue;
            const auto* header = static_cast<ACE_HEADER*>(ace);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            PSID sid = &allowed->SidStart;
            if (!user.empty() && ::EqualSid(sid, user.data())) continue;
            // Wine grants SYSTEM whatever the owner's mode bits grant; no other account is so.
            if (wine && ::EqualSid(sid, system)) continue;
            char mask[16];
            // The access mask goes in hex after the SID text, as in "S-1-1-0 0x1200a9; ".
            std::snprintf(mask, sizeof mask, " 0x%lx", static_cast<unsigned long>(allowed->Mask));
            others += sidText(sid) + mask + "; ";
        }
        ::FreeSid(system);
    }
    ::LocalFree(descriptor);
    // The result is empty only when the DACL exists, is protected (or the tests run under Wine),
    // and every allow entry names the current user or, under Wine, SYSTEM.
    return others;
}

void openToEveryone(const fs::path& path) {
    PSID everyone = nullptr;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    // SET_ACCESS with no old ACL builds a DACL holding only this entry, and
    // UNPROTECTED_DACL_SECURITY_INFORMATION lets entries inherited from the folder apply as well.
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    PACL dacl = nullptr;
    if (::SetEntriesInAclW(1, &access, nullptr, &dacl) == ERROR_SUCCESS) {
        std::wstring name = path.wstring();
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                dacl, nullptr);
        ::LocalFree(dacl);
    }
    ::FreeSid(everyone);
}

std::error_code plantLink(const fs::path& target, const fs::path& link) {
    // The flag lets an account without the link privilege create a link when Developer Mode is on;
    // on failure the GetLastError code is returned in the system category.
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return {};
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

bool isLinkThere(const fs::path& link) {
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    // A symbolic link shows as a reparse point; a missing path gives INVALID_FILE_ATTRIBUTES and
    // so false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

const char* const kNoLink = "this system made no symbolic link (Wine 8's CreateSymbolicLinkW makes none and says "
                            "it did, and shows a Unix link as the file it names; Windows needs Developer Mode or "
                            "the privilege to create one)";

#else

bool underWine() { return false; }

std::error_code plantLink(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(target, link, ec);
    return ec;
}

bool isLinkThere(const fs::path& link) {
    std::error_code ec;
    // symlink_status looks at the link itself; on error the status is not a symlink, so the answer
    // is false.
    return fs::is_symlink(fs::symlink_status(link, ec));
}

const char* const kNoLink = "this system made no symbolic link";

void openToEveryone(const fs::path& path) {
    std::error_code ec;
    // Errors are not reported. For example, a folder becomes 0777 and a file 0666.
    fs::permissions(path, fs::is_directory(path, ec) ? fs::perms::all : fs::perms(0666), ec);
}

std::string othersLetIn(const fs::path& path) {
    struct stat st {};
    // lstat looks at a link itself rather than at what it names.
    if (::lstat(path.c_str(), &st) != 0) return "it cannot be looked at";
    // Special bits stay in the comparison, so a file at 04600 is reported as "mode 4600".
    const unsigned mode = st.st_mode & 07777;
    const unsigned ownerOnly = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if (mode == ownerOnly) return {};
    char text[16];
    std::snprintf(text, sizeof text, "mode %04o", mode);
    return text;
}

#endif

}  // namespace tav::testing
