/*
 * Builds the whole-program run fixture. It makes a temporary root holding program, working and
 * diskette ("A") folders, binds screens and navigation to the shared context, and removes the root
 * on destruction. Helpers read and write files as raw bytes and expect an action to end the
 * program.
 */
#include "support/app_fixture.h"

#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tav::testing {

namespace fs = std::filesystem;

AppFixture::AppFixture() {
    root = makeTempFolder();
    session.folders.program = root / "program";
    session.folders.working = root / "working";
    session.folders.diskette = root / "A";
    for (const fs::path& p : {session.folders.program, session.folders.working, session.folders.diskette})
        fs::create_directories(p);
    // The binding comes after the folders exist, so bound screens find them.
    screens.bind(context);
    navigation.bind(context);
}

AppFixture::~AppFixture() { removeTempFolder(root); }

std::string AppFixture::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Binary mode writes the bytes unchanged, with no newline translation.
void AppFixture::writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The action must both throw ProgramEnded and leave the UI marked as ended.
void AppFixture::expectProgramEnd(const std::function<void()>& action) {
    EXPECT_THROW(action(), forms::ProgramEnded);
    EXPECT_TRUE(ui.ended());
}

}  // namespace tav::testing
