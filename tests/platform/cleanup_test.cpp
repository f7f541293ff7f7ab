#include "platform/cleanup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/other_copy.h"
#include "support/temp_folder.h"

namespace tav::platform {
namespace {

namespace fs = std::filesystem;

class Cleanup : public testing::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        folders.program = dir() / "program";
        folders.working = folders.program;
        folders.diskette = folders.program / "A";
        for (const fs::path& p : {folders.program, folders.program / "BACKUP", folders.diskette, outside()})
            fs::create_directories(p);
    }
    fs::path outside() const { return dir() / "elsewhere"; }
    static void plant(const fs::path& file) { std::ofstream(file) << "left behind"; }

    // Every file below the temporary folder, relative to it (with "/" between folders), but the
    // run lock's own file where the system needs one.
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir()))
            if (!e.is_directory() && e.path().filename() != kRunLockName)
                out.insert(fs::relative(e.path(), dir()).generic_string());
        return out;
    }

    Folders folders;
};

// What a killed run leaves is removed, in the folders the lock covers; everything else stays:
// names that only look like ours, the database's own journal, kept copies, and our names in a
// folder outside the program folder (another copy with another program folder may be writing).
TEST_F(Cleanup, LeftoversOfAKilledRunGoAtStartAndNothingElse) {
    const std::vector<std::string> leftovers = {
        "program/.empdet.txt.tmp-a1B2c3",           "program/.ABCD0506.txt.tmp-XyZ123",
        "program/BACKUP/.ABCD0506.txt.tmp-q9Q9q9",  "program/BACKUP/.tavtrndat-Ab12Cd",
        "program/BACKUP/.tavtrndat-Ab12Cd-journal", "program/A/.ABCD0506.TXT.tmp-000000",
    };
    const std::vector<std::string> kept = {
        "program/tavdata.db-journal",
        "program/empdet.txt",
        "program/.tmp-abcdef",
        "program/x.txt.tmp-abcdef",
        "program/.x.txt.tmp-abcde",
        "program/.x.txt.tmp-abc_ef",
        "program/.tavtrndat-Ab12Cd",
        "program/BACKUP/tavtrndat-20261207-090500-01.db",
        "program/BACKUP/.tavtrndat-Ab12C",
        "program/BACKUP/.tavtrndat-Ab12Cd-wal",
        "elsewhere/.ABCD0506.TXT.tmp-000000",
    };
    for (const std::string& f : leftovers) plant(dir() / f);
    for (const std::string& f : kept) plant(dir() / f);
    fs::create_directory(dir() / "program" / ".y.txt.tmp-folder");

    std::vector<fs::path> removed;
    const ProgramFolderLock lock = holdProgramFolder(folders, &removed);
    EXPECT_TRUE(lock.held());

    std::set<std::string> expected(kept.begin(), kept.end());
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(removed.size(), leftovers.size());
    EXPECT_TRUE(fs::is_directory(dir() / "program" / ".y.txt.tmp-folder")) << "only files are removed";
}

// While one copy runs, a second one started in the same program folder removes nothing: the
// temporary file the first is writing survives, and the first can still commit it.
TEST_F(Cleanup, ALiveTemporaryFileOfARunningCopyIsKept) {
    const ProgramFolderLock running = holdProgramFolder(folders);
    AtomicFile writing(folders.program / "ABCD0506.txt");
    writing.write("10 being written\r\n");
    plant(folders.program / "BACKUP" / ".tavtrndat-Zz99Zz");

    std::vector<fs::path> removed;
    {
        const ProgramFolderLock second = holdProgramFolder(folders, &removed);
        EXPECT_TRUE(second.held());
    }
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(fs::exists(writing.tempPath()));
    EXPECT_TRUE(fs::exists(folders.program / "BACKUP" / ".tavtrndat-Zz99Zz"));
    writing.commit();

    std::ifstream in(folders.program / "ABCD0506.txt", std::ios::binary);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "10 being written\r");
}

// A file left while another copy ran cannot be told from a live one then; once the last copy
// has ended, the next start finds the lock free and removes it.
TEST_F(Cleanup, TheNextStartAfterTheLastCopyEndedRemovesThem) {
    {
        const ProgramFolderLock first = holdProgramFolder(folders);
        plant(folders.program / ".empdet.txt.tmp-abcdef");
        const ProgramFolderLock second = holdProgramFolder(folders);
        EXPECT_TRUE(fs::exists(folders.program / ".empdet.txt.tmp-abcdef"));
    }
    const ProgramFolderLock next = holdProgramFolder(folders);
    EXPECT_FALSE(fs::exists(folders.program / ".empdet.txt.tmp-abcdef"));
}

// What another copy of the program would meet: whether it could start (a shared lock) or take
// the folder alone itself; asked of the system directly, on the folder (flock) or on the run
// lock's file (LockFileEx).
#ifdef _WIN32
constexpr int LOCK_SH = 0;
constexpr int LOCK_EX = LOCKFILE_EXCLUSIVE_LOCK;

bool anotherCouldTake(const fs::path& folder, int how) {
    const HANDLE h = ::CreateFileW((folder / kRunLockName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED at{};
    const bool taken = ::LockFileEx(h, static_cast<DWORD>(how) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
    ::CloseHandle(h);
    return taken;
}
#else
bool anotherCouldTake(const fs::path& folder, int how) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool taken = fd >= 0 && ::flock(fd, how | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return taken;
}
#endif

// This copy takes its folder alone by converting its own run lock, and gives it back shared; a
// second holder (another copy) makes the claim fail and leaves both shares in place.
TEST_F(Cleanup, TheFolderIsHeldAloneOnlyWhenNoOtherCopyHoldsIt) {
    const ProgramFolderLock own = holdProgramFolder(folders);
    {
        const std::optional<ProgramFolderAlone> alone = claimProgramFolderAlone(folders.program);
        ASSERT_TRUE(alone.has_value());
        EXPECT_FALSE(anotherCouldTake(folders.program, LOCK_SH)) << "a starting copy waits";
    }
    EXPECT_TRUE(anotherCouldTake(folders.program, LOCK_SH));
    EXPECT_FALSE(anotherCouldTake(folders.program, LOCK_EX)) << "this copy's own lock is shared again";

    {
        const ProgramFolderLock second = holdProgramFolder(folders);
        EXPECT_FALSE(claimProgramFolderAlone(folders.program).has_value());
    }
    EXPECT_FALSE(anotherCouldTake(folders.program, LOCK_EX)) << "a failed claim leaves this copy's share";
    EXPECT_TRUE(claimProgramFolderAlone(folders.program).has_value());
    EXPECT_FALSE(claimProgramFolderAlone(dir() / "missing").has_value());
}

// A copy started while another holds the folder alone (replacing the loan database) waits for
// it rather than running beside it, and starts once it is let go.
TEST_F(Cleanup, ASecondCopyWaitsWhileTheFolderIsHeldAlone) {
    std::optional<ProgramFolderAlone> alone = claimProgramFolderAlone(folders.program);
    ASSERT_TRUE(alone.has_value());
    std::atomic<bool> started{false};
    std::thread second([&] {
        const ProgramFolderLock lock = holdProgramFolder(folders);
        started = lock.held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(started) << "the second copy ran while the folder was held alone";
    alone.reset();
    second.join();
    EXPECT_TRUE(started);
}

// A copy starting while another has the folder alone (replacing the loan database) waits for it,
// and its notice is told once the wait has lasted half a second; a start without a wait is silent.
TEST_F(Cleanup, AStartThatWaitsForAnotherCopyIsToldOnceAndAStartThatDoesNotIsNot) {
#ifdef _WIN32
    // The other copy is a thread there (see OtherCopy); its claim is a handle of its own.
    auto holdAlone = [this]() -> std::shared_ptr<void> {
        std::optional<ProgramFolderAlone> alone = claimProgramFolderAlone(folders.program);
        if (!alone) return nullptr;
        return std::make_shared<ProgramFolderAlone>(std::move(*alone));
    };
#else
    auto holdAlone = [this]() -> std::shared_ptr<void> {
        const int fd = ::open(folders.program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return nullptr;
        return std::make_shared<int>(fd);
    };
#endif
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another copy holds the folder alone" : "nobody else");
        int told = 0;
        {
            std::optional<testing::OtherCopy> other;
            if (another) other.emplace(holdAlone, std::chrono::milliseconds(1500));
            const ProgramFolderLock lock = holdProgramFolder(folders, nullptr, [&told] { ++told; });
            EXPECT_TRUE(lock.held());
            EXPECT_FALSE(anotherCouldTake(folders.program, LOCK_EX)) << "this copy holds its share";
        }
        EXPECT_EQ(told, another ? 1 : 0);
    }
}

}  // namespace
}  // namespace tav::platform
