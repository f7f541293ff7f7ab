#include "platform/attributes.h"

#include <system_error>

#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

// The attribute of the entry itself: a link or junction is refused, never followed, as its
// target is not ours to change. Plain also clears read-only.
void setAttributes(const fs::path& file, FileAttribute attribute) {
    const DWORD now = win::attributesOf(file);
    DWORD error = ERROR_SUCCESS;
    if (now == INVALID_FILE_ATTRIBUTES) {
        error = ::GetLastError();
    } else if (win::isReparsePoint(now)) {
        error = ERROR_CANT_ACCESS_FILE;
    } else {
        DWORD wanted = now & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY |
                                                 FILE_ATTRIBUTE_NORMAL);
        if (attribute == FileAttribute::Hidden) wanted |= FILE_ATTRIBUTE_HIDDEN;
        if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileAttributesW(file.c_str(), wanted)) error = ::GetLastError();
    }
    // Hidden is the owner's alone here as it is on the other systems: a file of ours is closed up.
    if (error == ERROR_SUCCESS && attribute == FileAttribute::Hidden) {
        win::Handle h = win::openItself(file, READ_CONTROL | WRITE_DAC);
        if (h.valid() && win::ownedByCurrentUser(h.get()) && !win::makeOwnerOnly(h.get(), win::OwnerOnly::Kind::File))
            error = ::GetLastError();
    }
    if (error == ERROR_SUCCESS) return;
    throw fs::filesystem_error("cannot set the attributes of", file,
                               std::error_code(win::errnoOf(error), std::generic_category()));
}

bool isHidden(const fs::path& file) {
    const DWORD attributes = win::attributesOf(file);
    return attributes != INVALID_FILE_ATTRIBUTES && !win::isReparsePoint(attributes) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

}  // namespace tav::platform
