#include "platform/attributes.h"

#include <fstream>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

class AttributesTest : public testing::TempFolderTest {
  protected:
    fs::path makeFile(const std::string& name) {
        const fs::path p = dir() / name;
        std::ofstream(p) << "x";
        return p;
    }
    static fs::perms mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }
};

TEST_F(AttributesTest, HiddenIsOwnerOnlyAndPlainIsWorldReadable) {
    const fs::path file = makeFile("empdet.txt");

    setAttributes(file, FileAttribute::Hidden);
    EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(isHidden(file));

    setAttributes(file, FileAttribute::Plain);
    EXPECT_EQ(mode(file), static_cast<fs::perms>(0644));
    EXPECT_FALSE(isHidden(file));
}

TEST_F(AttributesTest, PlainClearsReadOnly) {
    const fs::path file = makeFile("ro.txt");
    fs::permissions(file, static_cast<fs::perms>(0444), fs::perm_options::replace);

    setAttributes(file, FileAttribute::Plain);

    EXPECT_EQ(mode(file), static_cast<fs::perms>(0644));
}

TEST_F(AttributesTest, HiddenMeansExactlyOwnerReadWriteOnRegularFiles) {
    const fs::path file = makeFile("f.txt");
    fs::permissions(file, static_cast<fs::perms>(0700), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(file));
    fs::permissions(file, static_cast<fs::perms>(0400), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(file));

    const fs::path folder = dir() / "sub";
    fs::create_directory(folder);
    fs::permissions(folder, static_cast<fs::perms>(0600), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(folder));
    EXPECT_FALSE(isHidden(dir() / "missing.txt"));
}

TEST_F(AttributesTest, MissingFileThrows) {
    EXPECT_THROW(setAttributes(dir() / "missing.txt", FileAttribute::Hidden), fs::filesystem_error);
}

}  // namespace
}  // namespace tav::platform
