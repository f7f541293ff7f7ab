#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/waiting.h"

// Between the files of platform/ that serve every system and the half written for this one
// (platform/posix, platform/windows). Not for the layers above.
namespace tav::platform {

// Removes our leftover temporary files (regular files of this user's) from the program folder,
// its BACKUP folder, and the working and diskette folders when they lie inside it; their names
// go to `removed` when given. The run lock of each half calls it when no other copy runs.
void removeLeftovers(const Folders& folders, std::vector<std::filesystem::path>* removed);

// Creates `folder` and the missing folders above it one by one, each owner-only from the start
// whatever the umask; a folder that exists is left as it is. The failure, empty on success.
std::string createOwnerOnlyFolders(const std::filesystem::path& folder);

// The run locks this process holds (their descriptors), each registered by its ProgramFolderLock:
// a claim of the folder alone converts this copy's own lock rather than conflicting with it (the
// locks of two descriptors conflict even within one process, on either system).
std::vector<int> heldRunLocks();

// Closes a descriptor of this system's C library.
void closeDescriptor(int fd);

// This copy's share of the run lock `fd`: taken without waiting (false while another copy has the
// folder alone), taken however long it waits, and taken telling `notice` once the wait has lasted
// kWaitNoticeAfter.
bool tryLockShared(int fd);
void lockShared(int fd);
void lockSharedTellingAWait(int fd, const WaitNotice& notice);

}  // namespace tav::platform
