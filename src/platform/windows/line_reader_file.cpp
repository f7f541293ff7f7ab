#include "platform/line_reader.h"

#include <fcntl.h>
#include <io.h>

#include <limits>

#include "platform/windows/win32.h"

namespace tav::platform {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

// Only a file on disk is read: a named pipe or a device (CON, COM1) could hang or never end.
LineReader::LineReader(const std::filesystem::path& file) {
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
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) throw std::runtime_error("Cannot open " + file.string());
    h.release();
    buffer_.resize(kChunk);
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::_close(fd_);
}

std::ptrdiff_t LineReader::readSome(char* into, std::size_t size) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    if (!::ReadFile(handleOf(fd_), into, ask, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace tav::platform
