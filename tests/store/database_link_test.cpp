#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "store/database.h"
#include "support/temp_folder.h"

namespace tav::store {
namespace {

namespace fs = std::filesystem;

using DatabaseLinkTest = testing::TempFolderTest;

#ifdef _WIN32
// MinGW's create_symlink makes none at all; the system's own call does, where the account may.
std::error_code plantLink(const fs::path& target, const fs::path& link) {
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return {};
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

// The link itself (a reparse point), never what it names.
bool isLinkThere(const fs::path& link) {
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

constexpr const char* kNoLink = "this system made no symbolic link (Wine 8's CreateSymbolicLinkW makes none and "
                                "says it did, and shows a Unix link as the file it names; Windows needs "
                                "Developer Mode or the privilege to create one)";
#else
std::error_code plantLink(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(target, link, ec);
    return ec;
}

bool isLinkThere(const fs::path& link) { return fs::is_symlink(fs::symlink_status(link)); }

constexpr const char* kNoLink = "this system made no symbolic link";
#endif

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A link planted where the loan database belongs (a symbolic link, on Windows a reparse point)
// is refused naming it, before SQLite could create the file it names or write the tables into
// another file; a file it names is left as it was, a missing one is never made.
TEST_F(DatabaseLinkTest, ALinkAtTheLoanDatabaseIsRefusedAndWhatItNamesLeftAlone) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
        const fs::path outside = dir() / (dangling ? "missing.db" : "outside.db");
        if (!dangling) std::ofstream(outside, std::ios::binary) << "not the program's";
        const fs::path link = dir() / (dangling ? "b" : "a") / "tavdata.db";
        fs::create_directories(link.parent_path());
        const std::error_code ec = plantLink(outside, link);
        if (ec || !isLinkThere(link)) GTEST_SKIP() << kNoLink << (ec ? ": " + ec.message() : std::string());

        try {
            Database::open(link);
            ADD_FAILURE() << "the database was opened through a link";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(isLinkThere(link));
        if (dangling)
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "a dangling link's target is never made";
        else
            EXPECT_EQ(readFile(outside), "not the program's");
    }
}

}  // namespace
}  // namespace tav::store
