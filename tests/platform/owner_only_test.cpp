#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/owner_files.h"
#include "support/owner_only.h"
#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

using OwnerOnlyTest = testing::TempFolderTest;

// Each way the platform makes a file or folder for members' data leaves it to its owner alone,
// as the system itself reports it: the mode here, the security descriptor read back on Windows,
// whatever stood at the name before; and its owner still writes and removes it.
TEST_F(OwnerOnlyTest, EveryFileAndFolderMadeForMembersDataIsTheOwnersAlone) {
    const fs::path source = dir() / "source.txt";
    std::ofstream(source) << "HEADER\r\n";
    const fs::path open = dir() / "open.txt";  // made as any program makes a file
    std::ofstream(open) << "old";
    struct Case {
        const char* what;
        std::function<fs::path()> make;
    };
    const std::vector<Case> cases = {
        {"the atomic writer's new file",
         [&] {
             writeFileAtomically(dir() / "empdet.txt", "1234567890:ACME\r\n");
             return dir() / "empdet.txt";
         }},
        {"the atomic writer over a file others could read",
         [&] {
             writeFileAtomically(open, "new");
             return open;
         }},
        {"the atomic copy",
         [&] {
             copyFileAtomically(source, dir() / "ABCD0506.txt");
             return dir() / "ABCD0506.txt";
         }},
        {"the loan database before its first byte",
         [&] {
             EXPECT_EQ(makeOwnerOnlyFile(dir() / "tavdata.db"), OwnerOnlyFile::Created);
             return dir() / "tavdata.db";
         }},
        {"a kept copy's file", [&] { return makeUniqueOwnerOnlyFile(dir(), ".tavtrndat-"); }},
        {"a new folder",
         [&] {
             makeOwnerOnlyFolder(dir() / "BACKUP");
             return dir() / "BACKUP";
         }},
    };
    for (const Case& c : cases) {
        const fs::path made = c.make();
        EXPECT_EQ(testing::othersLetIn(made), "") << c.what << ": " << made.string();
        // ... and the one let in is its owner: a descriptor naming nobody also keeps others out.
        const fs::path written = fs::is_directory(made) ? made / "inside.txt" : made;
        std::ofstream more(written, std::ios::app);
        more << "more";
        more.close();
        EXPECT_FALSE(more.fail()) << c.what << ": its owner cannot write " << written.string();
        std::error_code ec;
        fs::remove_all(made, ec);
        EXPECT_FALSE(ec) << c.what << ": its owner cannot remove " << made.string() << ": " << ec.message();
    }
}

// A loan database and a folder of ours found open to every account are closed up, as read back
// from the system.
TEST_F(OwnerOnlyTest, AFileAndAFolderOfOursFoundOpenAreMadeTheOwnersAlone) {
    const fs::path openDb = dir() / "old.db";
    std::ofstream(openDb) << "SQLite format 3";
    fs::create_directory(dir() / "OPEN");
    for (const fs::path& found : {openDb, dir() / "OPEN"}) {
        testing::openToEveryone(found);
        ASSERT_NE(testing::othersLetIn(found), "") << found.string() << " was not opened to others";
    }
    EXPECT_EQ(makeOwnerOnlyFile(openDb), OwnerOnlyFile::Existing);
    EXPECT_EQ(testing::othersLetIn(openDb), "") << "a loan database of ours found open";
    makeOwnerOnlyFolder(dir() / "OPEN");
    EXPECT_EQ(testing::othersLetIn(dir() / "OPEN"), "") << "a folder of ours found open";
}

// The check above sees a file made for all: without this it could pass whatever the writer did.
TEST_F(OwnerOnlyTest, AFileWrittenForAllIsSeenAsOpenToOthers) {
    const fs::path shared = dir() / "shared.txt";
    writeFileAtomically(shared, "for all", 0644);
    EXPECT_NE(testing::othersLetIn(shared), "");
    fs::create_directory(dir() / "plain");
    fs::permissions(dir() / "plain", fs::perms::all);
    EXPECT_NE(testing::othersLetIn(dir() / "plain"), "");
}

}  // namespace
}  // namespace tav::platform
