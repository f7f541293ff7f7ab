#include "platform/atomic_file.h"

#include "platform/atomic_file_buffer.h"

// What the writer does the same on every system; the rest is in this system's half.
namespace tav::platform {

void AtomicFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    if (bytes.size() >= kBufferSize) {
        writeThrough(bytes);
        return;
    }
    buffer_.append(bytes);
}

void AtomicFile::flush() {
    writeThrough(buffer_);
    buffer_.clear();
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, unsigned mode) {
    AtomicFile file(target, mode);
    file.write(bytes);
    file.commit();
}

}  // namespace tav::platform
