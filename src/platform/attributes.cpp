/*
 * Maps the two attributes onto POSIX permission bits: setAttributes replaces the whole mode with
 * 0600 or 0644, and isHidden reads a regular file's mode back and compares it with 0600 exactly.
 */
#include "platform/attributes.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kHidden = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kPlain = kHidden | fs::perms::group_read | fs::perms::others_read;

}  // namespace

void setAttributes(const fs::path& file, FileAttribute attribute) {
    fs::permissions(file, attribute == FileAttribute::Hidden ? kHidden : kPlain, fs::perm_options::replace);
}

bool isHidden(const fs::path& file) {
    const fs::file_status st = fs::status(file);
    return fs::is_regular_file(st) && (st.permissions() & fs::perms::mask) == kHidden;
}

}  // namespace tav::platform
