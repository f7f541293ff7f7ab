#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Who besides its owner may reach a file or folder, read back from the system itself and not
// through the code under test: its mode here, its security descriptor on Windows.
namespace tav::testing {

// Empty when only the owner may read or write it (mode 0600 for a file, 0700 for a folder; on
// Windows a protected DACL whose entries all name the current user); otherwise what lets others
// in ("mode 0644", "S-1-1-0 0x1200a9"), or why it could not be read.
std::string othersLetIn(const std::filesystem::path& path);

// Lets every account read and write `path`, by the system's own means (mode 0777 for a folder,
// 0666 for a file; on Windows a DACL granting Everyone), as a careless program would leave it.
void openToEveryone(const std::filesystem::path& path);

// True when the tests run under Wine, which keeps no security descriptors of its own: it shows a
// file's Unix mode as one (the owner and SYSTEM for the owner's bits, Everyone for the others').
bool underWine();

// Plants a symbolic link at `link` naming `target` by the system's own call (MinGW's
// create_symlink makes none on Windows); the error when it made none.
std::error_code plantLink(const std::filesystem::path& target, const std::filesystem::path& link);

// The link itself is there (on Windows a reparse point), never what it names.
bool isLinkThere(const std::filesystem::path& link);

// Why no link could be planted, for a test's skip.
extern const char* const kNoLink;

}  // namespace tav::testing
