/*
 * Tests for the atomic file writer: whole-buffer writes, copies, piecewise writes through
 * AtomicFile, and owner-only folders, each run under dir() supplied by the TempFolderTest base.
 * Every test checks three things: the target's bytes, its mode or the owner-only result, and the
 * folder listing, which proves no temporary file is left beside the target. A FailingDevice arms
 * one refused step (write, sync, rename or folder sync), and deviceFault answers each step's call
 * with either 0 or that error. Only one device may be armed at a time, so each case scopes its
 * device to one attempt.
 */
#include "platform/atomic_file.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device_faults.h"
#include "support/owner_only.h"
#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::TempFolderTest {
  protected:
    // Opens in binary mode so "\r\n" and NUL bytes come back exactly as written, with no newline
    // translation on Windows.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names are sorted so the expected lists do not depend on directory iteration order. The
    // temporary file lives in the target's own folder, so any leftover would show up here.
    std::vector<std::string> entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicFileTest, NewFileGetsExactBytesAndOwnerOnlyMode) {
    const fs::path target = dir() / "OUT.txt";
    // The NUL is appended as a char because a string literal would end at it. The carriage return,
    // the NUL and the high byte catch any text-mode or C-string handling.
    const std::string bytes = std::string("00line\r\n") + '\0' + "\xD1" + "end";

    writeFileAtomically(target, bytes);

    EXPECT_EQ(read(target), bytes);
    // An empty answer means no one but the owner has access.
    EXPECT_EQ(testing::othersLetIn(target), "");
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"OUT.txt"});
}

// The mode is the one asked for, never the one of what stood there: not an old file's, and
// never a link's target's. The link gives way to the file; its target is left as it was.
TEST_F(AtomicFileTest, TheModeNeverComesFromWhatStoodThere) {
#ifdef _WIN32
    GTEST_SKIP() << "modes and links made by any user are POSIX; on Windows the security descriptor of a "
                    "file written over an open one is read back in OwnerOnlyTest";
#endif
    const fs::path outside = dir() / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "target.txt") << "outside";
    // replace sets the exact mode, whatever the umask. It is 0666 so that any change to the link's
    // target would show.
    fs::permissions(outside / "target.txt", static_cast<fs::perms>(0666), fs::perm_options::replace);
    const fs::path old = dir() / "empdet.txt";
    std::ofstream(old) << std::string(500, 'o');
    fs::permissions(old, static_cast<fs::perms>(0644), fs::perm_options::replace);
    const fs::path link = dir() / "ABCD0506.txt";
    fs::create_symlink(outside / "target.txt", link);
    const fs::path shared = dir() / "shared.txt";

    // The old file is 500 bytes and the new text 7, so a leftover tail would show; its 0644 mode
    // is not kept, and the default 0600 is used.
    writeFileAtomically(old, "short\r\n");
    // Copying onto the link replaces the link itself with a regular file; the outside target keeps
    // its text and its 0666 mode.
    copyFileAtomically(old, link);
    // An explicit mode is honoured as given.
    writeFileAtomically(shared, "for all", 0644);

    EXPECT_EQ(read(old), "short\r\n");
    EXPECT_EQ(fs::status(old).permissions() & fs::perms::mask, static_cast<fs::perms>(0600));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(read(link), "short\r\n");
    EXPECT_EQ(fs::status(link).permissions() & fs::perms::mask, static_cast<fs::perms>(0600));
    EXPECT_EQ(read(outside / "target.txt"), "outside");
    EXPECT_EQ(fs::status(outside / "target.txt").permissions() & fs::perms::mask,
              static_cast<fs::perms>(0666));
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::mask, static_cast<fs::perms>(0644));
    EXPECT_EQ(entries(dir()),
              (std::vector<std::string>{"ABCD0506.txt", "empdet.txt", "outside", "shared.txt"}));
}

// A component that renders by file name writes the temporary file and the writer commits it.
TEST_F(AtomicFileTest, AFileWrittenByNameAtTheTemporaryPathIsCommitted) {
    const fs::path target = dir() / "report.pdf";
    std::ofstream(target) << "old report";
    {
        AtomicFile file(target);
        EXPECT_EQ(file.tempPath().parent_path(), dir());
        // The component writes the temporary path by name, truncating it; the target is untouched
        // until commit renames it into place.
        std::ofstream(file.tempPath(), std::ios::binary | std::ios::trunc) << "%PDF-1.4 rendered";
        EXPECT_EQ(read(target), "old report");
        file.commit();
    }
    EXPECT_EQ(read(target), "%PDF-1.4 rendered");
    EXPECT_EQ(testing::othersLetIn(target), "");
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"report.pdf"});
}

// Created under the widest and the narrowest umask alike, a new folder is the owner's alone; an
// existing one is made so, and a link standing there is left as it is.
TEST_F(AtomicFileTest, OwnerOnlyFolderWhateverTheUmask) {
#ifdef _WIN32
    GTEST_SKIP() << "umask and modes are POSIX; on Windows the security descriptors of new and existing "
                    "folders are read back in OwnerOnlyTest";
#else
    // Mode 0 grants everything and 077 withholds all group and other bits; the result must be 0700
    // both ways. to_string prints decimal, so 077 names the folder "BACKUP63", and its missing
    // parent must be created too.
    for (const mode_t mask : {mode_t{0}, mode_t{077}}) {
        const mode_t old = ::umask(mask);
        const fs::path folder = dir() / ("BACKUP" + std::to_string(mask)) / "inner";
        makeOwnerOnlyFolder(folder);
        ::umask(old);
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, static_cast<fs::perms>(0700)) << mask;
    }
    const fs::path open = dir() / "open";
    fs::create_directory(open);
    // perms::all is 0777, so the 0700 result can come only from the existing folder being
    // tightened.
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    makeOwnerOnlyFolder(open);
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::mask, static_cast<fs::perms>(0700));

    const fs::path linked = dir() / "linked";
    fs::create_directory_symlink(open, linked);
    // The real folder is opened to 0755 through its own path; calling on the link must leave it
    // there.
    fs::permissions(open, static_cast<fs::perms>(0755), fs::perm_options::replace);
    makeOwnerOnlyFolder(linked);
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::mask, static_cast<fs::perms>(0755));
    std::ofstream(dir() / "plain") << "a file";
    // A parent that is a regular file cannot hold a folder, so creation fails with the OS error.
    EXPECT_THROW(makeOwnerOnlyFolder(dir() / "plain" / "BACKUP"), std::system_error);
#endif
}

TEST_F(AtomicFileTest, ParentThatIsAFileFailsWithOsTextAndLeavesNothing) {
    const fs::path notAFolder = dir() / "plain";
    std::ofstream(notAFolder) << "keep";

    try {
        writeFileAtomically(notAFolder / "OUT.txt", "data");
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        // The message must carry the operating system's own text, not just a generic failure.
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(entries(dir()), std::vector<std::string>{"plain"});
    EXPECT_EQ(read(notAFolder), "keep");
}

// The rename fails after the temporary file is written, so this shows it is cleaned up.
TEST_F(AtomicFileTest, FailedRenameRemovesTemporaryAndLeavesTargetAlone) {
    // An existing non-empty folder stands at the target, so the temporary file can be written but
    // the rename onto it fails.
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
        // Piece sizes vary from 3 to about 100 bytes; for example i = 100 gives "100", 3 x's and
        // "\r\n", 8 bytes. A 200000-byte piece follows.
        for (int i = 0; i < 3000; ++i) {
            const std::string piece =
                std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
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
        // Destruction without commit must discard the temporary file, however much was written.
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

    // A missing source fails before the target is touched; the listing shows neither a temporary
    // file nor a new source.
    EXPECT_THROW(copyFileAtomically(dir() / "missing.txt", target), std::runtime_error);
    EXPECT_EQ(read(target), bytes);
    EXPECT_EQ(entries(dir()), (std::vector<std::string>{"copy.txt", "src.txt"}));
}

// A disk that refuses one step of the commit: the data is synced before the rename, so a sync or a
// write that fails leaves the old file, and no step that fails leaves a temporary file behind. A
// folder sync refused after the rename is reported too: the new file is there, not yet durable.
TEST_F(AtomicFileTest, ADiskRefusingAnyStepLeavesTheOldFileOrReportsTheNewOne) {
    // step is the refused call, nth is which call of that step fails, and newFileInPlace says
    // whether the new bytes are expected at the target afterwards.
    struct Case {
        DeviceStep step;
        int nth;
        bool newFileInPlace;
    };
    const fs::path target = dir() / "empdet.txt";
    const std::string bytes = std::string(200000, 'n') + "\r\n";
    // The 200002 bytes go in three pieces of 70000, 70000 and 60002, so Write 3 refuses the last
    // piece on the AtomicFile path. FolderSync comes after the rename, so it alone leaves the new
    // file in place.
    for (const Case& c : {Case{DeviceStep::Write, 1, false}, Case{DeviceStep::Write, 3, false},
                          Case{DeviceStep::Sync, 1, false}, Case{DeviceStep::Rename, 1, false},
                          Case{DeviceStep::FolderSync, 1, true}}) {
        // Packs step and nth into one number so the failing case can be told apart in the output.
        SCOPED_TRACE(static_cast<int>(c.step) * 10 + c.nth);
        for (const bool copy : {false, true}) {
            // The old content is written before the device is armed, so the setup itself is never
            // refused.
            writeFileAtomically(target, "old");
            // The source sits in its own subfolder, which is why "in" appears in the expected
            // listing.
            const fs::path source = dir() / "in" / "source.txt";
            fs::create_directories(source.parent_path());
            std::ofstream(source, std::ios::binary) << bytes;
            // The device lives for one attempt only; a second armed device would throw
            // logic_error.
            FailingDevice disk(c.step, c.nth, EIO);
            try {
                if (copy) {
                    copyFileAtomically(source, target);
                } else {
                    AtomicFile file(target);
                    for (std::size_t at = 0; at < bytes.size(); at += 70000)
                        file.write(bytes.substr(at, 70000));
                    file.commit();
                }
                ADD_FAILURE() << "a refused step must fail the commit";
            } catch (const std::system_error& e) {
                EXPECT_EQ(e.code().value(), EIO);
            }
            // Shows the named step was actually reached and refused.
            EXPECT_TRUE(disk.struck());
            const std::string now = read(target);
            // Maps the 200002-byte result to a short label so a mismatch does not print the whole
            // file.
            EXPECT_EQ(now == bytes ? "the new file" : now, c.newFileInPlace ? "the new file" : "old");
            EXPECT_EQ(entries(dir()), (std::vector<std::string>{"empdet.txt", "in"}));
        }
    }
}

// The device counts what it was asked and fails only the step named, once.
TEST(FailingDevice, FailsTheNthOfOneStepOnlyAndOneIsArmedAtATime) {
    // With no device armed, every step succeeds.
    EXPECT_EQ(deviceFault(DeviceStep::Sync), 0) << "nothing armed";
    FailingDevice disk(DeviceStep::Sync, 2, ENOSPC);
    EXPECT_THROW(FailingDevice(DeviceStep::Write, 1), std::logic_error);
    // Braced initialization evaluates left to right, so the calls run in order: Sync 1 gives 0,
    // Write is not armed and gives 0, Sync 2 gives ENOSPC, and Sync 3 gives 0 again because the
    // fault fires once.
    const std::vector<int> given = {deviceFault(DeviceStep::Sync), deviceFault(DeviceStep::Write),
                                    deviceFault(DeviceStep::Sync), deviceFault(DeviceStep::Sync)};
    EXPECT_EQ(given, (std::vector<int>{0, 0, ENOSPC, 0}));
    EXPECT_EQ(disk.calls(DeviceStep::Sync), 3);
    EXPECT_EQ(disk.calls(DeviceStep::Rename), 0);
    // Every call is recorded in order, including steps that were never armed.
    EXPECT_EQ(disk.steps(), (std::vector<DeviceStep>{DeviceStep::Sync, DeviceStep::Write, DeviceStep::Sync,
                                                     DeviceStep::Sync}));
}

}  // namespace
}  // namespace tav::platform
