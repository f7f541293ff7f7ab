#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The files of one user: made readable by that user alone, and looked at without following a
// link, on each system by its own means (modes here, security descriptors on Windows).
namespace tav::platform {

// True for a regular file of this user's (not a link to one).
bool isOwnRegularFile(const std::filesystem::path& file);

// True when a link stands at the name (on Windows, any reparse point: a link or a junction).
bool isLink(const std::filesystem::path& path);

// What makeOwnerOnlyFile found at the name.
enum class OwnerOnlyFile {
    Created,   // there was nothing: an empty file, readable by this user alone, is there now
    Existing,  // a file was there; one of this user's is now readable by this user alone
    Link,      // a link stands there: nothing was made or changed, and nothing is to go through it
    Unmade,    // it could not be made (the folder is missing or not ours): the caller's open says why
};

// A file that will hold members' data, made owner-only before its first byte is written, and an
// existing one of ours made so; a link standing at the name is never followed.
OwnerOnlyFile makeOwnerOnlyFile(const std::filesystem::path& file);

// A small file only its owner may read (a password), read whole.
struct OwnerOnlyRead {
    enum class Fault {
        None,
        Link,          // a link stands at the name
        Unopened,      // it cannot be opened; `reason` says why
        Unreadable,    // a read failed, or it is longer than the limit
        NotRegular,    // a folder, a pipe, a device
        OtherOwner,    // it belongs to another user
        OpenToOthers,  // others may read or write it; `access` says how
    };
    Fault fault = Fault::None;
    std::string bytes;
    std::string reason;
    std::string access;  // "mode 0644", or on Windows the accounts let in
};
OwnerOnlyRead readOwnerOnlyFile(const std::filesystem::path& file, std::size_t limit);

// The command that makes `file` readable by its owner alone, to tell the user.
std::string ownerOnlyCommand(const std::filesystem::path& file);

// A new empty file, readable by this user alone, named `stem` and six random letters and digits
// in `folder` (".tavtrndat-XXXXXX"). Throws std::system_error.
std::filesystem::path makeUniqueOwnerOnlyFile(const std::filesystem::path& folder, const std::string& stem);

// True when `a` and `b` lie on the same volume, so a hard link between them can be made.
bool onSameVolume(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tav::platform
