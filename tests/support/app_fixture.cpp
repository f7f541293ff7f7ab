#include "support/app_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace tav::testing {

namespace fs = std::filesystem;

AppFixture::AppFixture() {
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("kortav-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    session.folders.program = root / "program";
    session.folders.working = root / "working";
    session.folders.diskette = root / "A";
    for (const fs::path& p : {session.folders.program, session.folders.working, session.folders.diskette})
        fs::create_directories(p);
    screens.bind(context);
    navigation.bind(context);
}

AppFixture::~AppFixture() {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

std::string AppFixture::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void AppFixture::writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

void AppFixture::expectProgramEnd(const std::function<void()>& action) {
    EXPECT_THROW(action(), forms::ProgramEnded);
    EXPECT_TRUE(ui.ended());
}

}  // namespace tav::testing
