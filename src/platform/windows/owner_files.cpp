/*
 * Handles files that only the current Windows user may reach. It checks that a path is a plain
 * file owned by that user, creates files whose DACL grants only that user, and tightens existing
 * ones. It reads a file whole only after checking that it is not a link, folder or device, is
 * owned by the user, and is open to no other account. othersLetIn walks the file's DACL to name
 * any account granted access to the data, and the checks lean on the win32 helpers for attributes,
 * opens that leave reparse points unfollowed, and the token's SIDs.
 */
#include "platform/owner_files.h"

#include <aclapi.h>
#include <sddl.h>

#include <system_error>
#include <vector>

#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

bool isFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Reading or changing the data, or the rules that say who may.
constexpr ACCESS_MASK kReachesTheData = FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC |
                                        WRITE_OWNER | GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;

std::string nameOf(PSID sid) {
    // If either name does not fit in 256 wide characters the lookup fails, and the SID's string
    // form is used instead.
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    std::wstring text;
    if (::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
        // domainSize now holds the length written; an empty domain gives just the name, and
        // otherwise the result reads like "BUILTIN\Administrators".
        text = domainSize > 0 ? std::wstring(domain) + L"\\" + name : std::wstring(name);
    } else {
        wchar_t* sidText = nullptr;
        if (!::ConvertSidToStringSidW(sid, &sidText)) return "an unknown account";
        text = sidText;
        ::LocalFree(sidText);
    }
    return fs::path(text).string();
}

// The accounts besides this user that the file's DACL lets at its data; "everyone" when it has
// no DACL at all. The system's own account (LocalSystem) is no other person: it reads every file
// whatever the DACL says, and Wine shows it beside the owner of every file.
std::string othersLetIn(HANDLE file) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return "its security cannot be read";
    std::string others;
    // A missing DACL grants everyone full access, so it is reported as such.
    if (dacl == nullptr) {
        others = "no security at all: everyone";
    } else {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!::GetAce(dacl, i, &ace)) continue;
            const auto* header = static_cast<const ACE_HEADER*>(ace);
            // Only allow entries are counted; deny entries and other types are skipped, so a deny
            // entry never removes a name from the list.
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            PSID sid = &allowed->SidStart;
            // An entry whose mask reaches neither the data nor the DACL or owner, such as one for
            // attribute reads only, is ignored, as are the user's own entries.
            if ((allowed->Mask & kReachesTheData) == 0 || win::isCurrentOwner(sid) ||
                ::IsWellKnownSid(sid, WinLocalSystemSid))
                continue;
            others += (others.empty() ? "" : ", ") + nameOf(sid);
        }
    }
    ::LocalFree(descriptor);
    // An empty string means nobody else is let in, and readOwnerOnlyFile tests exactly that.
    return others.empty() ? std::string() : "let in: " + others;
}

}  // namespace

bool isOwnRegularFile(const fs::path& file) {
    const DWORD attributes = win::attributesOf(file);
    // A missing path, a link or a folder is never an own regular file, and the owner is read
    // without following any link.
    if (attributes == INVALID_FILE_ATTRIBUTES || win::isReparsePoint(attributes) || isFolder(attributes))
        return false;
    win::Handle h = win::openItself(file, READ_CONTROL);
    return h.valid() && win::ownedByCurrentUser(h.get());
}

bool isLink(const fs::path& path) { return win::isReparsePoint(win::attributesOf(path)); }

OwnerOnlyFile makeOwnerOnlyFile(const fs::path& file) {
    DWORD attributes = win::attributesOf(file);
    // Creation is tried only when the path is missing; CREATE_NEW fails if it appeared meanwhile,
    // and the code then goes on as for an existing entry.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        win::OwnerOnly security(win::OwnerOnly::Kind::File);
        win::Handle made(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       security.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (made.valid()) return OwnerOnlyFile::Created;
        const DWORD error = ::GetLastError();
        // Any other creation error gives Unmade at once.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return OwnerOnlyFile::Unmade;
        attributes = win::attributesOf(file);  // made meanwhile by another
    }
    if (win::isReparsePoint(attributes)) return OwnerOnlyFile::Link;
    // A folder, a vanished entry or a file owned by someone else is left as it is and still
    // reported as Existing.
    if (attributes != INVALID_FILE_ATTRIBUTES && !isFolder(attributes)) {
        win::Handle h = win::openItself(file, READ_CONTROL | WRITE_DAC);
        if (h.valid() && win::ownedByCurrentUser(h.get()))
            win::makeOwnerOnly(h.get(), win::OwnerOnly::Kind::File);
    }
    return OwnerOnlyFile::Existing;
}

OwnerOnlyRead readOwnerOnlyFile(const fs::path& file, std::size_t limit) {
    OwnerOnlyRead out;
    const DWORD attributes = win::attributesOf(file);
    // A link is refused before opening, and FILE_FLAG_OPEN_REPARSE_POINT on the open below also
    // keeps a link made in between from being followed.
    if (win::isReparsePoint(attributes)) {
        out.fault = OwnerOnlyRead::Fault::Link;
        return out;
    }
    // A missing path passes here and fails at the open as Unopened, with the system's reason text.
    if (attributes != INVALID_FILE_ATTRIBUTES && isFolder(attributes)) {
        out.fault = OwnerOnlyRead::Fault::NotRegular;
        return out;
    }
    win::Handle h(::CreateFileW(file.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.valid()) {
        out.fault = OwnerOnlyRead::Fault::Unopened;
        out.reason = std::generic_category().message(win::errnoOf(::GetLastError()));
        return out;
    }
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) {
        out.fault = OwnerOnlyRead::Fault::NotRegular;
        return out;
    }
    if (!win::ownedByCurrentUser(h.get())) {
        out.fault = OwnerOnlyRead::Fault::OtherOwner;
        return out;
    }
    out.access = othersLetIn(h.get());
    if (!out.access.empty()) {
        out.fault = OwnerOnlyRead::Fault::OpenToOthers;
        return out;
    }
    // The buffer is one byte larger than limit, so a file of exactly limit bytes reads whole while
    // one more byte goes over. With limit 10, an 11-byte file reads 11 at once, 0+11>10 holds, and
    // the result is Unreadable with no bytes.
    std::string buffer(limit + 1, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
            out.bytes.size() + got > limit) {
            out.fault = OwnerOnlyRead::Fault::Unreadable;
            out.bytes.clear();
            return out;
        }
        // A read of zero bytes is end of file; an empty file returns empty bytes with no fault.
        if (got == 0) return out;
        out.bytes.append(buffer.data(), got);
    }
}

// Takes away what the folder passes down and leaves this user alone with full access.
std::string ownerOnlyCommand(const fs::path& file) {
    // %USERNAME% is left for the command prompt to expand when the user runs the command.
    return "icacls \"" + file.string() + "\" /inheritance:r /grant:r \"%USERNAME%:F\"";
}

fs::path makeUniqueOwnerOnlyFile(const fs::path& folder, const std::string& stem) {
    win::OwnerOnly security(win::OwnerOnly::Kind::File);
    DWORD error = ERROR_FILE_EXISTS;
    // Up to 100 random names are tried. Any error other than "exists" stops the loop at once and
    // is thrown as its errno.
    for (int attempt = 0; attempt < 100 && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
         ++attempt) {
        // Each try adds six random letters and digits to the stem.
        const fs::path file = folder / (stem + win::randomPart());
        win::Handle made(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       security.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (made.valid()) return file;
        error = ::GetLastError();
    }
    // After 100 collisions the error is still "exists", which reports as EEXIST.
    throw std::system_error(win::errnoOf(error), std::generic_category(), "cannot create a file in " + folder.string());
}

bool onSameVolume(const fs::path& a, const fs::path& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    // Access 0 opens the entry only for queries, folders and links included; if either open or
    // either query fails, the answer is false.
    win::Handle ha = win::openItself(a, 0);
    win::Handle hb = win::openItself(b, 0);
    return ha.valid() && hb.valid() && ::GetFileInformationByHandle(ha.get(), &first) &&
           ::GetFileInformationByHandle(hb.get(), &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber;
}

}  // namespace tav::platform
