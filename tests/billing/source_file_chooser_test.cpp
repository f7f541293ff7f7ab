/*
 * Tests the source file chooser, with its drive, folder, file and file-type lists, as the menus
 * open it for Copy Billing or Restore Backup. Copy Billing starts on the diskette drive. Restore
 * Backup starts in the program's BACKUP folder and creates it when it is missing. The folder shown
 * is kept in session.programFolderPath, which later openings share. Choosing a file with Enter, a
 * double-click or OK imports it with the busy pointer on around the import; Esc, Cancel or OK with
 * no file imports nothing and unloads the chooser.
 */
#include "billing/source_file_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "billing/billing_fixture.h"
#include "forms/keys.h"
#include "platform/attributes.h"

namespace tav::billing {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Up;

using store::ChooserMode;

// The same text is the expected caption and, in open, picks the mode.
constexpr const char* kCopy = "Copy Billing Records";
constexpr const char* kRestore = "Restore Backup";
constexpr const char* kInsertDiskette = "Drive not ready.  Please insert diskette to drive.";

class BillDown : public BillingFixture {
  protected:
    // Opens the chooser as the menus do and runs `script` while it is shown.
    void open(const std::string& title, std::function<void(SourceFileChooser&)> script) {
        ui.onModal<SourceFileChooser>("SourceFileChooser",
                                      [title, script = std::move(script)](SourceFileChooser& f) {
                                          EXPECT_EQ(f.caption, title);
                                          script(f);
                                      });
        // Any title other than kCopy opens Restore Backup.
        const bool copy = title == kCopy;
        openChooser(context, copy ? ChooserMode::CopyBilling : ChooserMode::RestoreBackup);
        // After a Copy Billing run the test itself sets the mode back to None, so later checks and
        // openings start from no mode.
        if (copy) session.chooserMode = ChooserMode::None;
    }
    fs::path backupDir() const { return programDir() / "BACKUP"; }
    // The busy pointer's changes and the messages, in order.
    std::vector<std::string> busyAndMessages() const {
        // Keeps only the pointer changes and messages from the ui log, in their order.
        std::vector<std::string> seen;
        for (const std::string& step : ui.log())
            if (step == "busy" || step == "idle" || step.starts_with("msg:")) seen.push_back(step);
        return seen;
    }
};

TEST_F(BillDown, RestoreBackupCreatesTheBackupFolderAndListsItEmpty) {
    // A file in the program folder is not listed: Restore Backup shows only BACKUP, which is still
    // empty.
    writeFile(programDir() / "ACME0406.txt", "00\r\n");
    open(kRestore, [&](SourceFileChooser& f) {
        EXPECT_TRUE(fs::is_directory(backupDir()));
        EXPECT_EQ(f.folderList.path(), backupDir());
        EXPECT_EQ(f.folderList.selectedText(), "BACKUP");
#ifdef _WIN32
        // The drive shown is the one holding the program folder: "c:" on Windows, the root "/"
        // elsewhere.
        EXPECT_EQ(f.driveList.selectedText(), "c:");
#else
        EXPECT_EQ(f.driveList.selectedText(), "/");
#endif
        EXPECT_TRUE(f.fileList.items.empty());
        EXPECT_EQ(session.programFolderPath, backupDir().string());
        f.pressKey(Escape);
    });
    EXPECT_EQ(session.chooserMode, ChooserMode::None);
    EXPECT_EQ(screens.find<SourceFileChooser>(), nullptr) << "Esc unloads the chooser";
}

TEST_F(BillDown, PickingABillingFileWithKeysAndEnterImportsIt) {
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    // README.DOC is not listed under the default file type; only BILL0406.TXT is.
    writeFile(disketteDir() / "README.DOC", "not a billing file");
    ui.expectMsg("Copy Billing Records Done.\r4 rows read.");
    open(kCopy, [&](SourceFileChooser& f) {
        EXPECT_EQ(f.driveList.selectedText(), "a:");
        EXPECT_EQ(session.programFolderPath, disketteDir().string());
        EXPECT_EQ(f.fileList.items, std::vector<std::string>{"BILL0406.TXT"});
        EXPECT_EQ(f.activeControl(), &f.fileList);
        // Down selects the first file, which fills the file name box and the status caption.
        f.pressKey(Down);
        EXPECT_EQ(f.fileNameField.text(), "BILL0406.TXT");
        EXPECT_EQ(f.fileStatusLabel.caption, "Selected file for download is a text file.");
        f.pressKey(Return);
    });
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(session.chooserMode, ChooserMode::None);
    EXPECT_EQ(screens.find<SourceFileChooser>(), nullptr);
    // The busy pointer goes on before the done message and off only after it.
    EXPECT_EQ(busyAndMessages(),
              (std::vector<std::string>{"busy", "msg:Copy Billing Records Done.\r4 rows read.", "idle"}))
        << "the pointer says busy while the file is read";
}

// Without the diskette folder the chooser opens anyway. Changing drive while it is missing shows
// "Drive not ready." and puts the list back on the drive it had at load. Once the folder exists,
// the same key reaches "a:" and its files are listed.
TEST_F(BillDown, MissingDisketteShowsDriveNotReadyAndTheChooserStaysOpen) {
    fs::remove_all(disketteDir());
    ui.expectMsg(kInsertDiskette, Buttons::OK, Icon::Critical, kCopy);
    ui.expectMsg("Drive not ready.", Buttons::OK, Icon::Critical, "Error");
    ui.expectMsg("Copy Billing Records Done.\r4 rows read.");
    open(kCopy, [&](SourceFileChooser& f) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.driveList.listIndex(), f.savedDriveIndex);
        f.driveList.setFocus();
        f.pressKey(Up);
        EXPECT_EQ(f.driveList.listIndex(), f.savedDriveIndex) << "back to the drive it had at load";
        EXPECT_TRUE(f.isVisible());

        fs::create_directories(disketteDir());
        writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
        f.pressKey(Up);
        EXPECT_EQ(f.driveList.selectedText(), "a:");
        EXPECT_EQ(f.fileList.items, std::vector<std::string>{"BILL0406.TXT"});
        f.fileList.setListIndex(0);
        f.doubleClick(f.fileList);
    });
    EXPECT_EQ(rows().size(), 4u);
}

// After Restore Backup the shared folder was BACKUP; Copy Billing without a diskette shows the
// program folder, and OK must read the file shown there, not its namesake in BACKUP.
TEST_F(BillDown, OkReadsTheFolderTheListsShowAfterAnEarlierChooser) {
    writeFile(programDir() / "BILL0406.txt", fixture("billing_registered.txt"));
    fs::create_directories(backupDir());
    writeFile(backupDir() / "BILL0406.txt", fixture("billing_other_employer.txt"));
    // Esc still leaves the shared folder on BACKUP, which the assert below relies on.
    open(kRestore, [](SourceFileChooser& f) { f.pressKey(Escape); });
    ASSERT_EQ(session.programFolderPath, backupDir().string());

    // With no diskette folder, Copy Billing falls back to the program folder rather than the
    // shared BACKUP folder.
    fs::remove_all(disketteDir());
    ui.expectMsg(kInsertDiskette, Buttons::OK, Icon::Critical, kCopy);
    ui.expectMsg("Copy Billing Records Done.\r4 rows read.");
    open(kCopy, [&](SourceFileChooser& f) {
        ASSERT_EQ(f.fileList.path(), programDir());
        EXPECT_EQ(session.programFolderPath, programDir().string());
        const auto& items = f.fileList.items;
        const auto bill = std::find(items.begin(), items.end(), "BILL0406.txt");
        ASSERT_NE(bill, items.end());
        f.fileList.setFocus();
        f.fileList.setListIndex(static_cast<int>(bill - items.begin()));
        f.pressKey(Return);
    });
    ui.verifyDone();
    // Four rows means the program folder's file was read, not the other employer's namesake in
    // BACKUP.
    EXPECT_EQ(rows().size(), 4u) << "the program folder's file, of the registered employer";
}

// The status caption depends on the name's last three characters in exact upper or lower case:
// "TXT" and "txt" are text files, but "Txt" is not supported.
TEST_F(BillDown, FileStatusCaptionFollowsTheLastThreeCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.TXT", "Selected file for download is a text file."},
        {"b.Txt", "Selected file type is not supported."},
        {"c.dbf", "Selected file for download is a database file."},
        {"d.doc", "Selected file type is not supported."},
        {"e.htm", "Selected file for download is a database file."},
        {"f.mdb", "Selected file for download is an access database file."},
        {"g.txt", "Selected file for download is a text file."},
        {"h.xls", "Selected file for download is an excel file."},
    };
    for (const auto& c : cases) writeFile(disketteDir() / c.first, "x");
    // Diskettes mounted owner-only give every file mode 0600: such a file is still listed.
    writeFile(disketteDir() / "owner.txt", "x");
    // A hidden file is still listed; ".dot.txt" is left out of the lists below.
    platform::setAttributes(disketteDir() / "owner.txt", platform::FileAttribute::Hidden);
    writeFile(disketteDir() / ".dot.txt", "x");
    open(kCopy, [&](SourceFileChooser& f) {
        // Before any file is picked, the caption reads without the word "file".
        EXPECT_EQ(f.fileStatusLabel.caption, "Selected for download is a text file.");
        EXPECT_EQ(f.fileList.items, (std::vector<std::string>{"a.TXT", "b.Txt", "g.txt", "owner.txt"}));
        // The second file type, "*.*", lists all eight case files plus owner.txt, in the same
        // order as cases.
        f.fileTypeList.setListIndex(1);
        EXPECT_EQ(f.fileList.pattern(), "*.*");
        ASSERT_EQ(f.fileList.items.size(), cases.size() + 1);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            f.fileList.setListIndex(static_cast<int>(i));
            EXPECT_EQ(f.fileNameField.text(), cases[i].first);
            EXPECT_EQ(f.fileStatusLabel.caption, cases[i].second) << cases[i].first;
        }
        f.pressKey(Escape);
    });
}

// OK with no file selected shows a message, leaves the rows as they were and unloads the chooser.
TEST_F(BillDown, OkWithNoFileSelectedChangesNothing) {
    seedOldRows();
    const auto before = rows();
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    ui.expectMsg("You have not selected a file to restore.");
    open(kCopy, [](SourceFileChooser& f) { f.click(f.okButton); });
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(screens.find<SourceFileChooser>(), nullptr);
}

// Moving the folder selection with Down opens nothing; Enter or a double-click opens the selected
// folder, and the file list and shared folder follow it.
TEST_F(BillDown, FoldersOpenWithEnterAndTheFileListFollows) {
    fs::create_directories(backupDir() / "2004");
    fs::create_directories(backupDir() / "2005");
    writeFile(backupDir() / "2004" / "ACME0406.txt", fixture("billing_registered.txt"));
    ui.expectMsg("Restore Backup Done.\r4 rows read.");
    open(kRestore, [&](SourceFileChooser& f) {
        f.folderList.setFocus();
        f.pressKey(Down);
        EXPECT_EQ(f.folderList.selectedText(), "2004");
        EXPECT_EQ(f.folderList.path(), backupDir()) << "moving the selection opens nothing";
        f.pressKey(Return);
        EXPECT_EQ(f.folderList.path(), backupDir() / "2004");
        EXPECT_EQ(session.programFolderPath, (backupDir() / "2004").string());
        EXPECT_EQ(f.fileList.items, std::vector<std::string>{"ACME0406.txt"});

        auto& items = f.folderList.items;
        f.folderList.setListIndex(
            static_cast<int>(std::find(items.begin(), items.end(), "BACKUP") - items.begin()));
        f.doubleClick(f.folderList);
        EXPECT_EQ(f.folderList.path(), backupDir());
        EXPECT_TRUE(f.fileList.items.empty());

        // The entry after BACKUP is the "2004" folder found by Down earlier, so Enter reopens it.
        f.folderList.setListIndex(f.folderList.listIndex() + 1);
        f.pressKey(Return);
        f.fileList.setFocus();
        f.pressKey(Down);
        f.pressKey(Return);
    });
    EXPECT_EQ(rows().size(), 4u);
    // session.folderPath ends with a '/' after the folder.
    EXPECT_EQ(session.folderPath, (backupDir() / "2004").string() + "/");
    EXPECT_EQ(busyAndMessages(),
              (std::vector<std::string>{"busy", "msg:Restore Backup Done.\r4 rows read.", "idle"}));
}

TEST_F(BillDown, CancelImportsNothing) {
    seedOldRows();
    const auto before = rows();
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    open(kRestore, [](SourceFileChooser& f) {
        // Even with the diskette drive and a file selected, Cancel imports nothing and clears the
        // mode.
        f.driveList.setListIndex(SourceFileChooser::kDisketteDrive);
        f.fileList.setListIndex(0);
        f.click(f.cancelButton);
    });
    EXPECT_EQ(session.chooserMode, ChooserMode::None);
    EXPECT_EQ(rows(), before);
}

}  // namespace
}  // namespace tav::billing
