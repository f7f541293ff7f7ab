#include "platform/folders.h"

namespace tav::platform {

Folders defaultFolders() {
    Folders f;
    f.working = std::filesystem::current_path();
    f.program = f.working;
    f.diskette = f.program / "A";
    return f;
}

}  // namespace tav::platform
