/*
 * Checks how setAttributes and isHidden map the Hidden and Plain attributes onto a file on each
 * platform. On POSIX, Hidden gives mode 0600 and Plain gives 0644, and isHidden accepts only a
 * regular file with exactly the mode 0600. On Windows the same calls set or clear the system's own
 * hidden and read-only attributes, and the tests built on modes skip. Each test works on files
 * made fresh in the fixture's temporary folder, and a missing file makes setAttributes throw.
 */
#include "platform/attributes.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

class AttributesTest : public testing::TempFolderTest {
  protected:
    // The single byte of content means the file exists before any attribute is set.
    fs::path makeFile(const std::string& name) {
        const fs::path p = dir() / name;
        std::ofstream(p) << "x";
        return p;
    }
    // Masking with perms::mask keeps only the permission, setuid, setgid and sticky bits, so the
    // result compares directly with plain octal modes.
    static fs::perms mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }
};

TEST_F(AttributesTest, HiddenIsOwnerOnlyAndPlainIsWorldReadable) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test body, so everything after it runs only on POSIX.
    GTEST_SKIP() << "hidden is a mode here; Windows has the attribute itself (HiddenIsTheAttributeOnWindows)";
#endif
    const fs::path file = makeFile("empdet.txt");

    setAttributes(file, FileAttribute::Hidden);
    EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(isHidden(file));

    setAttributes(file, FileAttribute::Plain);
    // Plain replaces the whole mode rather than adding bits, so the 0600 that Hidden left becomes
    // 0644.
    EXPECT_EQ(mode(file), static_cast<fs::perms>(0644));
    EXPECT_FALSE(isHidden(file));
}

TEST_F(AttributesTest, PlainClearsReadOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "modes are POSIX; Windows clears its read-only attribute (HiddenIsTheAttributeOnWindows)";
#endif
    const fs::path file = makeFile("ro.txt");
    // Starting at 0444 makes Plain add owner write, not only keep what is there.
    fs::permissions(file, static_cast<fs::perms>(0444), fs::perm_options::replace);

    setAttributes(file, FileAttribute::Plain);

    EXPECT_EQ(mode(file), static_cast<fs::perms>(0644));
}

TEST_F(AttributesTest, HiddenMeansExactlyOwnerReadWriteOnRegularFiles) {
#ifdef _WIN32
    GTEST_SKIP() << "modes are POSIX; Windows has the attribute itself (HiddenIsTheAttributeOnWindows)";
#endif
    const fs::path file = makeFile("f.txt");
    // 0700 carries owner execute as well, and 0400 lacks write, so neither counts as hidden.
    fs::permissions(file, static_cast<fs::perms>(0700), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(file));
    fs::permissions(file, static_cast<fs::perms>(0400), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(file));

    const fs::path folder = dir() / "sub";
    fs::create_directory(folder);
    // A folder with the mode 0600 still is not a hidden file, and a missing path gives false
    // rather than throwing.
    fs::permissions(folder, static_cast<fs::perms>(0600), fs::perm_options::replace);
    EXPECT_FALSE(isHidden(folder));
    EXPECT_FALSE(isHidden(dir() / "missing.txt"));
}

#ifdef _WIN32
// Windows keeps a hidden attribute: Hidden sets it, Plain clears it and read-only too; a folder
// with the attribute is no hidden file.
TEST_F(AttributesTest, HiddenIsTheAttributeOnWindows) {
    const fs::path file = makeFile("empdet.txt");
    // The lambda reads the attributes again on every call, so each check sees the current state.
    auto attributes = [&] { return ::GetFileAttributesW(file.c_str()); };

    setAttributes(file, FileAttribute::Hidden);
    EXPECT_NE(attributes() & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_TRUE(isHidden(file));

    ::SetFileAttributesW(file.c_str(), attributes() | FILE_ATTRIBUTE_READONLY);
    // Read-only is added first, so Plain must clear both attributes.
    setAttributes(file, FileAttribute::Plain);
    EXPECT_EQ(attributes() & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);
    EXPECT_FALSE(isHidden(file));

    const fs::path folder = dir() / "sub";
    fs::create_directory(folder);
    ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(isHidden(folder));
    EXPECT_FALSE(isHidden(dir() / "missing.txt"));
}
#endif

TEST_F(AttributesTest, MissingFileThrows) {
    EXPECT_THROW(setAttributes(dir() / "missing.txt", FileAttribute::Hidden), fs::filesystem_error);
}

}  // namespace
}  // namespace tav::platform
