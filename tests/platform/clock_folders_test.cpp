/*
 * Checks that SystemClock gives calendar numbers (a four-digit year, months from 1) rather than
 * the offsets std::tm uses, by comparing it with the C library's local time read just before and
 * just after the call. It also checks that defaultFolders, run with the current folder moved to a
 * temporary one, puts the working and program folders there and the diskette folder in its A
 * subfolder.
 */
#include <unistd.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/folders.h"
#include "support/temp_folder.h"

namespace tav::platform {
namespace {

TEST(SystemClock, GivesCalendarFieldsNotLibraryOffsets) {
    const auto localNow = [] {
        const std::time_t raw = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &raw);
#else
        localtime_r(&raw, &local);
#endif
        return local;
    };
    const std::tm before = localNow();
    const DateTime t = SystemClock().now();
    const std::tm after = localNow();

    // Either side of the call, in case it straddles a month end.
    EXPECT_TRUE(t.year == before.tm_year + 1900 || t.year == after.tm_year + 1900) << t.year;
    EXPECT_TRUE(t.month == before.tm_mon + 1 || t.month == after.tm_mon + 1) << t.month;
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
}

using FoldersTest = testing::TempFolderTest;

TEST_F(FoldersTest, DefaultsFollowTheCurrentFolder) {
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir());

    const Folders f = defaultFolders();
    // The current folder is restored before any expectation, so a failure cannot leave the process
    // in the temporary folder.
    std::filesystem::current_path(saved);

    const auto here = std::filesystem::canonical(dir());
    EXPECT_EQ(f.working, here);
    EXPECT_EQ(f.program, here);
    EXPECT_EQ(f.diskette, here / "A");
}

}  // namespace
}  // namespace tav::platform
