// A billing file or a backup that changes while it is read (cut short, still being written,
// replaced) is refused as such, and the loan table is as it was: a writer thread changes the file
// as soon as this process has it open, well before a file of this size is read to its end.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "store/schema.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

// The header carries kRegistered, so the Copy Billing employer check passes and the change to the
// file is the only fault.
const std::string kHeader = "001234567897ACME TRADING                  0406\r\n";
const std::string kLine = "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H\r\n";
// 200000 lines of 75 bytes (73 characters plus CRLF) make about 15 MB, far more than can be read
// before the writer thread acts.
constexpr int kLines = 200000;
const std::string kChanged =
    "The file changed while it was read (written to, cut short or replaced).\rNothing was changed. Please "
    "choose it again once it is complete.";

// Whether this process has `file` open.
bool isOpen(const fs::path& file) {
    // If /proc/self/fd cannot be listed, the error is kept in `ec`, the loop runs zero times and
    // the result is false.
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code link;
        // Compares the link target text with `file`. That is why the test passes a canonical path:
        // any other spelling of the same file would never match.
        if (fs::read_symlink(fd.path(), link) == file) return true;
    }
    return false;
}

void cutShort(const fs::path& file) {
    std::error_code ec;
    // Truncates the file to the header plus exactly 1000 lines, far short of what the import had
    // begun to read.
    fs::resize_file(file, kHeader.size() + 1000 * kLine.size(), ec);
    ASSERT_FALSE(ec) << ec.message();
}

struct Change {
    const char* what;
    store::ChooserMode mode;
    std::function<void(const fs::path& file)> change;
};

// Lets gtest print the case by its description.
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class ChangingFile : public BillingFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangingFile, IsRefusedAndTheTableIsAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "the change is made the moment the import opens the file, seen in /proc/self/fd, "
                    "which Windows has not; LineReaderTest.AFileChangedWhileReadIsSeenAsChanged tests the "
                    "Windows reader's check";
#endif
    const Change& c = GetParam();
    seedOldRows();
    const auto before = rows();
    // Canonical, so that the /proc/self/fd link targets compare equal to it.
    const fs::path file = fs::canonical(disketteDir()) / "BILL0406.TXT";
    std::string bytes = kHeader;
    bytes.reserve(kHeader.size() + kLine.size() * kLines + 32);
    for (int i = 0; i < kLines; ++i) bytes += kLine;
    writeFile(file, bytes);

    // The writer spins until the import has the file open, then changes it once. `done` lets it
    // stop if the import returns without ever opening the file.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done && !isOpen(file)) std::this_thread::yield();
        if (!done) c.change(file);
    });
    store::Database db = store::openLoanDatabase(programDir());
    const ImportResult result = importLoanFile(db, file, c.mode, std::string(kRegistered), std::nullopt);
    done = true;
    writer.join();

    // A refusal must name the change exactly and leave the seeded rows untouched.
    EXPECT_EQ(result.kind, Kind::Refused) << result.message << " (" << result.rows << " rows)";
    EXPECT_EQ(result.message, kChanged);
    EXPECT_EQ(rows(), before);
}

std::string changeName(std::size_t index) {
    static const char* const names[] = {"CutShort", "StillWritten", "Replaced", "BackupCutShort"};
    // Indexed by the parameter's position, so the order must match the Values list below.
    return names[index];
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangingFile,
    ::testing::Values(Change{"cut short to a thousand lines", store::ChooserMode::CopyBilling, cutShort},
                      Change{"still being written", store::ChooserMode::CopyBilling,
                             [](const fs::path& file) {
                                 // Appends 1000 more lines while the import is reading, as if the
                                 // file were still being written.
                                 std::ofstream out(file, std::ios::binary | std::ios::app);
                                 ASSERT_TRUE(out.is_open());
                                 for (int i = 0; i < 1000; ++i) out << kLine;
                                 out.close();
                                 ASSERT_TRUE(out.good());
                             }},
                      Change{"replaced by another file", store::ChooserMode::CopyBilling,
                             [](const fs::path& file) {
                                 // Writes a header-only file beside the original and renames it
                                 // over the original, so the path now names a different file.
                                 const fs::path other = file.parent_path() / "OTHER.TXT";
                                 std::ofstream(other, std::ios::binary) << kHeader;
                                 fs::rename(other, file);
                             }},
                      Change{"a backup cut short", store::ChooserMode::RestoreBackup, cutShort}),
    [](const ::testing::TestParamInfo<Change>& info) { return changeName(info.index); });

}  // namespace
}  // namespace tav::billing
