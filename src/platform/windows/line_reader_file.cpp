/*
 * Opens a file on disk for LineReader on Windows and records its identity at open: volume, file
 * index, size, write time and change time. It then reads raw chunks through the handle behind the
 * CRT descriptor. changedSinceOpened compares that identity twice, once through the still-open
 * descriptor and once by reopening the path. The constructor throws on any failure, and once it
 * succeeds the descriptor owns the handle until the destructor closes it.
 */
#include "platform/line_reader.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <limits>

#include "platform/windows/win32.h"

namespace tav::platform {

namespace {

// This is the smallest buffer; it grows only to fit longestLine_ plus two bytes, so a limit of
// 100000 gives 100002.
constexpr std::size_t kChunk = 64 * 1024;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

long long ticksOf(const FILETIME& t) {
    // Joins the two 32-bit halves into one 64-bit count of ticks.
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// The file's volume and index stand for the device and inode; the times are in 100 ns ticks.
template <class Identity>
bool identityOf(HANDLE h, Identity& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return false;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    id.modified = ticksOf(info.ftLastWriteTime);
    FILE_BASIC_INFO basic{};
    // When this extended query fails, `changed` keeps the value it had, and the identity still
    // counts as read.
    if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        id.changed = basic.ChangeTime.QuadPart;
    return true;
}

}  // namespace

// Only a file on disk is read: a named pipe or a device (CON, COM1) could hang or never end.
LineReader::LineReader(const std::filesystem::path& file, std::size_t longestLine)
    : file_(file), longestLine_(longestLine) {
    // Sharing write and delete lets others change, rename or remove the file while it is open;
    // changedSinceOpened is what notices it.
    win::Handle h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.valid()) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = win::attributesOf(file);
        // A folder cannot be opened as a file at all; it is no regular file either.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            throw NotARegularFile(file.string() + " is not a regular file");
        throw std::runtime_error("Cannot open " + file.string() + ": " +
                                 std::generic_category().message(win::errnoOf(error)));
    }
    if (::GetFileType(h.get()) != FILE_TYPE_DISK) throw NotARegularFile(file.string() + " is not a regular file");
    if (!identityOf(h.get(), opened_)) throw std::runtime_error("Cannot open " + file.string());
    // Once _open_osfhandle succeeds, the descriptor owns the handle, so release below keeps Handle
    // from closing it too; on failure h still closes it.
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) throw std::runtime_error("Cannot open " + file.string());
    h.release();
    buffer_.resize(std::max(kChunk, longestLine_ + 2));
}

bool LineReader::changedSinceOpened() const {
    Identity now;
    Identity named;
    win::Handle byName(::CreateFileW(file_.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Any failed open or query counts as a change, so a file that vanished or cannot be queried
    // reports true.
    if (!byName.valid() || !identityOf(handleOf(fd_), now) || !identityOf(byName.get(), named)) return true;
    // Checks both the file still held open and whatever the path names now against the identity
    // taken at open; a difference in either reports a change.
    return now != opened_ || named != opened_;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::_close(fd_);
}

std::ptrdiff_t LineReader::readSome(char* into, std::size_t size) {
    DWORD got = 0;
    // ReadFile takes a DWORD count, so a larger request is capped. The count read is returned as
    // is: 0 at end of file, -1 on failure.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    if (!::ReadFile(handleOf(fd_), into, ask, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace tav::platform
