#include "store/employer_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include "support/owner_only.h"
#else
#include "support/open_watcher.h"
#endif
#include "support/temp_folder.h"

namespace tav::store {
namespace {

using Pieces = std::vector<std::string>;

struct ReadCase {
    const char* what;
    std::string bytes;
    Pieces pieces;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// A fresh program folder per test.
class EmpdetRead : public testing::TempFolderTest, public ::testing::WithParamInterface<ReadCase> {
  protected:
    const std::filesystem::path& programDir() const { return dir(); }
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
};

TEST_P(EmpdetRead, SplitsTheFirstLineAtEveryColon) {
    writeFile(programDir() / EmployerFile::kFileName, GetParam().bytes);
    EXPECT_EQ(EmployerFile(programDir()).readPieces(), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmpdetRead,
    ::testing::Values(
        ReadCase{"CR LF, second line ignored", "1:A:B:C:D\r\nX:Y\r\n", {"1", "A", "B", "C", "D"}},
        ReadCase{"LF alone", "1:A\nX\n", {"1", "A"}}, ReadCase{"CR alone", "1:A\rX\r", {"1", "A"}},
        ReadCase{"no line end", "1: :B", {"1", " ", "B"}},
        ReadCase{"empty telephone", "1:A:B:C:\r\n", {"1", "A", "B", "C", ""}},
        ReadCase{"empty file", "", {""}}));

TEST_F(EmpdetRead, MissingFileThrowsWithTheSystemError) {
    try {
        EmployerFile(programDir()).readPieces();
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
    }
}

// A new file is the registration's hidden one: owner-only before a byte is in it, whatever the
// umask. A rewrite is owner-only too, whatever mode the old file had.
#ifdef _WIN32
// Windows: the file, new and rewritten over one open to others, read back as its security
// descriptor. Its first byte cannot be watched there; the writer makes its temporary file with
// the owner-only descriptor in the call that creates it.
TEST_F(EmpdetRead, NewFileAndARewriteAreOwnerOnly) {
    const EmployerFile file(programDir());
    file.write("1234567897:ACME:MAIN ST: :");
    EXPECT_EQ(testing::othersLetIn(file.path()), "");
    testing::openToEveryone(file.path());
    ASSERT_NE(testing::othersLetIn(file.path()), "") << "the file was not opened to others";
    file.write("1234567897:ACME:ELM ST: :");
    EXPECT_EQ(readFile(file.path()), "1234567897:ACME:ELM ST: :\r\n");
    EXPECT_EQ(testing::othersLetIn(file.path()), "");
}
#else
TEST_F(EmpdetRead, NewFileIsOwnerOnlyFromItsFirstByte) {
    const EmployerFile file(programDir());
    const mode_t oldMask = ::umask(0);
    testing::OpenWatcher watcher(programDir());
    file.write("1234567897:ACME:MAIN ST: :");
    const auto seen = watcher.stop();
    ::umask(oldMask);
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen)
        EXPECT_EQ(s.mode & 077, 0u) << s.name << " was open with mode " << std::oct << s.mode;
    EXPECT_EQ(std::filesystem::status(file.path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::permissions(file.path(),
                                 std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    file.write("1234567897:ACME:ELM ST: :");
    EXPECT_EQ(readFile(file.path()), "1234567897:ACME:ELM ST: :\r\n");
    EXPECT_EQ(std::filesystem::status(file.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
}
#endif

TEST(EmpdetLine, AppliesTheFieldRules) {
    EXPECT_EQ(formatEmpdetLine({"123", " a b ", "", "  ", " 1 "}),
              "123       :A B:" + std::string(30, ' ') + ": :1");
}

}  // namespace
}  // namespace tav::store
