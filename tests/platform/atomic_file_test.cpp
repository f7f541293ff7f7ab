#include "platform/atomic_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::TempFolderTest {
  protected:
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicFileTest, NewFileGetsExactBytesAndPlainMode) {
    const fs::path target = dir() / "OUT.txt";
    const std::string bytes = std::string("00line\r\n") + '\0' + "\xD1" + "end";

    writeFileAtomically(target, bytes);

    EXPECT_EQ(read(target), bytes);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0644));
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"OUT.txt"});
}

TEST_F(AtomicFileTest, OverwriteReplacesWholeContentAndKeepsMode) {
    const fs::path target = dir() / "empdet.txt";
    std::ofstream(target) << std::string(500, 'o');
    fs::permissions(target, static_cast<fs::perms>(0600), fs::perm_options::replace);

    writeFileAtomically(target, "short\r\n");

    EXPECT_EQ(read(target), "short\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, static_cast<fs::perms>(0600));
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"empdet.txt"});
}

TEST_F(AtomicFileTest, ParentThatIsAFileFailsWithOsTextAndLeavesNothing) {
    const fs::path notAFolder = dir() / "plain";
    std::ofstream(notAFolder) << "keep";

    try {
        writeFileAtomically(notAFolder / "OUT.txt", "data");
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"plain"});
    EXPECT_EQ(read(notAFolder), "keep");
}

// The rename fails after the temporary file is written, so this shows it is cleaned up.
TEST_F(AtomicFileTest, FailedRenameRemovesTemporaryAndLeavesTargetAlone) {
    const fs::path target = dir() / "BACKUP";
    fs::create_directory(target);
    std::ofstream(target / "old.txt") << "old";

    EXPECT_THROW(writeFileAtomically(target, "data"), std::runtime_error);

    EXPECT_EQ(entries(dir()), std::vector<std::string>{"BACKUP"});
    EXPECT_EQ(entries(target), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(read(target / "old.txt"), "old");
}

TEST_F(AtomicFileTest, PiecesOfAnySizeArriveInOrderOnlyOnCommit) {
    const fs::path target = dir() / "ABCD0506.txt";
    std::ofstream(target) << "old file";
    std::string expected;
    {
        AtomicFile file(target);
        for (int i = 0; i < 3000; ++i) {
            const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
            file.write(piece);
            expected += piece;
        }
        const std::string big(200000, 'b');
        file.write(big);
        expected += big;
        EXPECT_EQ(read(target), "old file") << "nothing replaced before the commit";
        file.commit();
    }
    EXPECT_EQ(read(target), expected);
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"ABCD0506.txt"});
}

TEST_F(AtomicFileTest, AbandonedFileLeavesTheOldTargetAndNoTemporary) {
    const fs::path target = dir() / "ABCD0506.txt";
    std::ofstream(target) << "old file";
    {
        AtomicFile file(target);
        file.write(std::string(300000, 'n'));
    }
    EXPECT_EQ(read(target), "old file");
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"ABCD0506.txt"});
}

TEST_F(AtomicFileTest, CopyReplacesTheTargetWholeOrNotAtAll) {
    const fs::path source = dir() / "src.txt";
    const fs::path target = dir() / "copy.txt";
    const std::string bytes = std::string(150000, 'c') + "\r\n99";
    std::ofstream(source, std::ios::binary) << bytes;
    std::ofstream(target) << "old";

    copyFileAtomically(source, target);
    EXPECT_EQ(read(target), bytes);

    EXPECT_THROW(copyFileAtomically(dir() / "missing.txt", target), std::runtime_error);
    EXPECT_EQ(read(target), bytes);
    EXPECT_EQ(entries(dir()), (std::vector<std::string>{"copy.txt", "src.txt"}));
}

}  // namespace
}  // namespace tav::platform
