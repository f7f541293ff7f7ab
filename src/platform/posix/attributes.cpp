/*
 * Marks a file hidden by its mode: Hidden sets 0600 and any other attribute 0644. isHidden reports
 * a regular file, not a link, whose permission bits are exactly owner read and write.
 */
#include "platform/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kHidden = fs::perms::owner_read | fs::perms::owner_write;

}  // namespace

// A symlink is refused rather than followed: its target is not ours to change.
void setAttributes(const fs::path& file, FileAttribute attribute) {
    const mode_t mode = attribute == FileAttribute::Hidden ? 0600 : 0644;
    if (::fchmodat(AT_FDCWD, file.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0) return;
    // Where a link's mode cannot be changed without following it, fchmodat fails with ENOTSUP,
    // which is reported as ELOOP.
    const int error = errno == ENOTSUP || errno == EOPNOTSUPP ? ELOOP : errno;
    throw fs::filesystem_error("cannot set the attributes of", file,
                               std::error_code(error, std::generic_category()));
}

bool isHidden(const fs::path& file) {
    const fs::file_status st = fs::symlink_status(file);
    return fs::is_regular_file(st) && (st.permissions() & fs::perms::mask) == kHidden;
}

}  // namespace tav::platform
