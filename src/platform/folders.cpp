#include "platform/folders.h"

#include <system_error>

#include "text/strings.h"

namespace tav::platform {

Folders defaultFolders() {
    Folders f;
    f.working = std::filesystem::current_path();
    f.program = f.working;
    f.diskette = f.program / "A";
    return f;
}

namespace fs = std::filesystem;

fs::path entryIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (text::equalIgnoringCase(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

}  // namespace tav::platform
