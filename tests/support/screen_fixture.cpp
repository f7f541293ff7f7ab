/*
 * Makes the per-test program, working and diskette folders under a fresh temporary root, which is
 * removed again with the fixture, and reads or writes whole files.
 */
#include "support/screen_fixture.h"

#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tav::testing {

namespace fs = std::filesystem;

// The session's folder paths are set before the folders are created, so the screens see them from
// the start.
RunFolders::RunFolders(store::Session& session) : root(makeTempFolder()) {
    session.folders.program = root / "program";
    session.folders.working = root / "working";
    session.folders.diskette = root / "A";
    for (const fs::path& p : {session.folders.program, session.folders.working, session.folders.diskette})
        fs::create_directories(p);
}

RunFolders::~RunFolders() { removeTempFolder(root); }

std::string readWholeFile(const fs::path& file) {
    // Binary mode keeps bytes such as \r\n exactly as stored.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeWholeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

}  // namespace tav::testing
