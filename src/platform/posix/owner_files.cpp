/*
 * Handles files only their owner may read: mode 0600, ownership by the effective user, and
 * O_NOFOLLOW or lstat so that a link at the name is never gone through. makeOwnerOnlyFile creates
 * exclusively or tightens a file of this user's that is already there. readOwnerOnlyFile hands out
 * the bytes only from a regular file of this user's with no group or other bits. The remaining
 * functions are small stat or mkstemp helpers.
 */
#include "platform/owner_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tav::platform {

namespace fs = std::filesystem;

bool isOwnRegularFile(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool isLink(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What stops the open itself is left for the caller's open to report, and a file of another
// user's that we may write is used as it is.
OwnerOnlyFile makeOwnerOnlyFile(const fs::path& file) {
    // With O_EXCL any existing name, a link included, fails with EEXIST, so nothing is ever
    // created through a link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        return OwnerOnlyFile::Created;
    }
    struct stat st {};
    // Any other failure, such as a missing folder or no permission, is Unmade.
    if (errno != EEXIST || ::lstat(file.c_str(), &st) != 0) return OwnerOnlyFile::Unmade;
    if (S_ISLNK(st.st_mode)) return OwnerOnlyFile::Link;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0600)
        ::chmod(file.c_str(), 0600);
    return OwnerOnlyFile::Existing;
}

OwnerOnlyRead readOwnerOnlyFile(const fs::path& file, std::size_t limit) {
    OwnerOnlyRead out;
    // Not through a link: the mode checked must be the file's own.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // O_NOFOLLOW makes the open fail with ELOOP when a link stands at the name.
        out.fault = errno == ELOOP ? OwnerOnlyRead::Fault::Link : OwnerOnlyRead::Fault::Unopened;
        out.reason = std::strerror(errno);
        return out;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // The checks use the open descriptor, so the file checked is the file read.
    if (ok && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        std::string buf(limit + 1, '\0');
        ssize_t n = 0;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0 && out.bytes.size() <= limit)
            out.bytes.append(buf.data(), static_cast<std::size_t>(n));
        // ok stays true only when the loop ended with read returning 0.
        ok = n == 0;
    }
    ::close(fd);
    char mode[16];
    // The permission bits go out as four octal digits, for example "mode 0644".
    std::snprintf(mode, sizeof mode, "mode %04o", static_cast<unsigned>(st.st_mode & 07777));
    // A file failing several checks is reported by the first in this order: a folder of another
    // user's gives NotRegular.
    if (!ok)
        out.fault = OwnerOnlyRead::Fault::Unreadable;
    else if (!S_ISREG(st.st_mode))
        out.fault = OwnerOnlyRead::Fault::NotRegular;
    else if (st.st_uid != ::geteuid())
        out.fault = OwnerOnlyRead::Fault::OtherOwner;
    else if ((st.st_mode & 077) != 0)
        out.fault = OwnerOnlyRead::Fault::OpenToOthers;
    // With any fault, no bytes are handed back.
    if (out.fault != OwnerOnlyRead::Fault::None) out.bytes.clear();
    out.access = mode;
    return out;
}

std::string ownerOnlyCommand(const fs::path& file) { return "chmod 600 " + file.string(); }

fs::path makeUniqueOwnerOnlyFile(const fs::path& folder, const std::string& stem) {
    std::string pattern = (folder / (stem + "XXXXXX")).string();
    // mkstemp replaces the six X characters and creates the file exclusively with mode 0600.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder.string());
    ::close(fd);
    return pattern;
}

bool onSameVolume(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    // Equal st_dev means the same file system. stat follows links, and a failure on either name
    // gives false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev;
}

}  // namespace tav::platform
