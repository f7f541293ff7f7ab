#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "store/database.h"
#include "support/owner_only.h"
#include "support/temp_folder.h"

namespace tav::store {
namespace {

namespace fs = std::filesystem;

using DatabaseLinkTest = testing::TempFolderTest;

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
        const std::error_code ec = testing::plantLink(outside, link);
        if (ec || !testing::isLinkThere(link)) GTEST_SKIP() << testing::kNoLink << (ec ? ": " + ec.message() : std::string());

        try {
            Database::open(link);
            ADD_FAILURE() << "the database was opened through a link";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(testing::isLinkThere(link));
        if (dangling)
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "a dangling link's target is never made";
        else
            EXPECT_EQ(readFile(outside), "not the program's");
    }
}

}  // namespace
}  // namespace tav::store
