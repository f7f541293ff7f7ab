/*
 * Exercises generateDisketteFile, which writes the diskette file in the program folder, copies it
 * into BACKUP and onto the diskette folder, and reports through ui. The fixture stands as after an
 * agreeing receipt: balInd is true, and the previous SBR amount 353.30 equals the kRows penalties
 * 3.30 plus payments 350.00. Tests cover a repeated run, a separate work folder, an empty table
 * and a refused value. They also cover failed diskette or backup copies, where a SourceFileChooser
 * offers another folder. Expected texts are built by generated and notCopied from the fixture
 * folders.
 */
#include "diskette/generation.h"

#include <gtest/gtest.h>

#include "billing/source_file_chooser.h"
#include "diskette/diskette_fixture.h"
#include "diskette/generated_message.h"
#include "employer/unprivileged.h"
#include "store/session.h"

namespace tav::diskette {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

// Penalties 2.20 + 1.10 + 0 = 3.30 and payments 200.00 + 100.00 + 50.00 = 350.00, which the
// trailer writes as 000000330 and 00035000.
const std::vector<Row> kRows = {
    {"0203040506", "SANTOS", "MARIA", "", "C", "0", 12000, 2.20, 200.00, "T"},
    {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 25000, 1.10, 100.00, "H"},
    {"0304050607", "REYES", "ANA", "", "S", "0", 500, 0.0, 50.00, " "},
};

// The writer as reached after an agreeing receipt.
class Generation : public DisketteFixture {
  protected:
    Generation() {
        // Without balInd nothing is written, as NothingIsWrittenWhileTheReceiptDoesNotAgree shows.
        session.balInd = true;
        session.prevSBRAmt = "353.30";
        session.prevSBRRecon = "0";
    }

    std::string generated(const std::vector<fs::path>& work = {}) const {
        return generatedMessage(session.folders, "ABCD0506.txt", work);
    }

    // The one message of a generation whose copy onto the diskette failed for `reason`.
    std::string notCopied(const std::string& reason) const {
        // Built from the fixture's folders, so the text matches whatever root the fixture uses.
        return "The TAV Diskette file was written, but not copied to the diskette.\rFile: ABCD0506.txt"
               "\rProgram folder: " +
               programDir().string() + "\rBACKUP: " + (programDir() / "BACKUP").string() +
               "\rNot copied to the diskette (" + disketteDir().string() + "): " + reason +
               "\rChoose a folder to copy it to, or Cancel.";
    }
};

TEST_F(Generation, KeepsTheFileInTheProgramFolderBackupAndOnTheDiskette) {
    insert(kRows);
    ui.expectMsg(generated());
    generateDisketteFile(context);
    ui.verifyDone();

    const std::string file = readFile(programFile());
    // Count 3, penalties 330 cents, payments 35,000 cents; the grand total of 35,330 cents is
    // their sum.
    EXPECT_EQ(lines(programFile()).back(), trailer("0003", "000000330", "00035000"));
    EXPECT_EQ(readFile(backupFile()), file);
    EXPECT_EQ(readFile(disketteFile()), file);
    EXPECT_EQ(session.diskFileName, "ABCD0506");
    EXPECT_EQ(session.totEECount, 3);
    EXPECT_EQ(session.totEECountText, "3");
    EXPECT_EQ(session.totPenalty, text::Money::fromCents(330));
    EXPECT_EQ(session.totAmtPaid, text::Money::fromCents(35000));
    EXPECT_EQ(session.grandTotal, text::Money::fromCents(35330));
}

TEST_F(Generation, ASecondGenerationReplacesTheFileAndAllItsCopies) {
    insert(kRows);
    ui.expectMsg(generated());
    generateDisketteFile(context);
    const std::vector<std::string> first = files();

    // Raising one payment from 50.00 to 75.25 makes the paid total 375.25, read as 00037525 after
    // the second run.
    db.execute("UPDATE tavtrndat SET amountpaid = ? WHERE korno = ?", {75.25, "0304050607"});
    ui.expectMsg(generated());
    generateDisketteFile(context);
    ui.verifyDone();

    // An unchanged file list shows that the second run overwrote each copy instead of adding one.
    EXPECT_EQ(files(), first) << "one file, one program-folder copy, one backup copy";
    EXPECT_EQ(lines(programFile()).back(), trailer("0003", "000000330", "00037525"));
    EXPECT_EQ(readFile(backupFile()), readFile(programFile()));
    EXPECT_EQ(readFile(disketteFile()), readFile(programFile()));
}

// The work folder chosen in the chooser is not the program folder, and the program folder still
// holds the file of an earlier generation: every copy is the new file, none the old one.
TEST_F(Generation, AnEarlierFileInTheProgramFolderIsNeverCopiedInPlaceOfTheNewOne) {
    insert(kRows);
    ui.expectMsg(generated());
    generateDisketteFile(context);

    const fs::path work = root / "work";
    fs::create_directories(work);
    // The session's program folder path now names the work folder, which the message then lists as
    // a work folder.
    session.programFolderPath = work.string();
    // Dropping the 50.00 row leaves two rows paying 300.00, so a copy still holding three rows or
    // 350.00 would fail the comparison.
    db.execute("DELETE FROM tavtrndat WHERE korno = ?", {"0304050607"});
    ui.expectMsg(generated({work}));
    generateDisketteFile(context);
    ui.verifyDone();

    EXPECT_EQ(lines(work / "ABCD0506.txt").back(), trailer("0002", "000000330", "00030000"));
    for (const fs::path& copy : {programFile(), backupFile(), disketteFile()})
        EXPECT_EQ(readFile(copy), readFile(work / "ABCD0506.txt")) << copy;
}

TEST_F(Generation, EmptyTableIsSaidAndStillWrittenWithItsCopies) {
    ui.expectMsg("Database has no records (empty).");
    generateDisketteFile(context);
    ui.verifyDone();
    // With no rows the file holds only the header and a trailer of 99 followed by zeros.
    EXPECT_EQ(lines(programFile()), (std::vector<std::string>{kHeader, "99" + std::string(22, '0')}));
    EXPECT_EQ(readFile(backupFile()), readFile(programFile()));
    EXPECT_EQ(readFile(disketteFile()), readFile(programFile()));
    EXPECT_EQ(session.totEECount, 0);
}

TEST_F(Generation, NothingIsWrittenWhileTheReceiptDoesNotAgree) {
    insert(kRows);
    session.balInd = false;
    generateDisketteFile(context);
    ui.verifyDone();
    EXPECT_EQ(files(), std::vector<std::string>{"program/empdet.txt"});
    // The control totals are filled even though balInd stops the writing.
    EXPECT_EQ(session.totEECount, 3) << "the control totals are filled all the same";
}

TEST_F(Generation, AValueThatDoesNotFitIsRefusedWithNoFileAnywhere) {
    insert(kRows);
    // The -12.00 penalty has no sign position in the file, so the whole generation is refused.
    insert({{"0405060708", "GARCIA", "LUZ", "B", "S", "0", 100, -12.00, 0.0, " "}});
    // A stale diskette file shows that the refusal leaves the diskette untouched, neither deleting
    // nor overwriting it.
    writeFile(disketteFile(), "old diskette file\r\n");
    ui.expectMsg(
        "TAV Diskette not generated.\rThe penalty of 04-0506070-8 GARCIA, LUZ B does not fit the diskette "
        "file: it is too large, or below zero where the file has no sign.",
        Buttons::OK, Icon::Critical);
    generateDisketteFile(context);
    ui.verifyDone();
    EXPECT_EQ(files(), (std::vector<std::string>{"A/ABCD0506.TXT", "program/empdet.txt"}));
    EXPECT_EQ(readFile(disketteFile()), "old diskette file\r\n");
}

// A copy that failed is not called generated: one message says where the file is and why the
// diskette has none; the chooser that follows opens on the program folder, and Cancel there
// copies nothing.
TEST_F(Generation, MissingDisketteIsSaidOnceAndTheOtherCopiesAreKept) {
    insert(kRows);
    // With the diskette folder gone, the diskette copy fails with "Drive not ready.", while the
    // program and backup copies still succeed.
    fs::remove_all(disketteDir());
    ui.expectMsg(notCopied("Drive not ready."), Buttons::OK, Icon::Exclamation);
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [this](billing::SourceFileChooser& chooser) {
        EXPECT_EQ(chooser.fileList.path(), programDir());
        chooser.click(chooser.cancelButton);
    });
    generateDisketteFile(context);
    ui.verifyDone();
    EXPECT_EQ(files(), (std::vector<std::string>{"program/ABCD0506.txt", "program/BACKUP/ABCD0506.txt",
                                                 "program/empdet.txt"}));
}

// The chooser that follows the failed copy copies the file into the folder the clerk picks and
// says where it went; a folder that does not take it keeps the chooser open.
TEST_F(Generation, TheChooserAfterAFailedCopyCopiesTheFileWhereTheClerkPicks) {
    insert(kRows);
    fs::remove_all(disketteDir());
    const fs::path stick = root / "stick";
    const fs::path taken = root / "taken";
    fs::create_directories(stick);
    // A directory under the file's name in taken makes the first pick fail with "Is a directory".
    fs::create_directories(taken / "abcd0506.txt");
    ui.expectMsg(notCopied("Drive not ready."), Buttons::OK, Icon::Exclamation);
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [&](billing::SourceFileChooser& chooser) {
        chooser.folderList.setPath(taken);
        ui.expectMsg("ABCD0506.TXT could not be copied to " + taken.string() + ".\rIs a directory",
                     Buttons::OK, Icon::Exclamation, "KOR-TAV 2004");
        chooser.click(chooser.okButton);
        // Checked inside the handler so the failure message is confirmed before a second folder is
        // picked.
        ui.verifyDone();
        ASSERT_TRUE(chooser.isVisible()) << "another folder can be picked";
        chooser.folderList.setPath(stick);
        ui.expectMsg("ABCD0506.TXT has been copied to " + stick.string() + ".");
        chooser.click(chooser.okButton);
    });
    generateDisketteFile(context);
    ui.verifyDone();
    EXPECT_EQ(readFile(stick / "ABCD0506.TXT"), readFile(programFile()));
    EXPECT_TRUE(fs::is_directory(taken / "abcd0506.txt"));
    // No chooser mode remains in the session once generation returns.
    EXPECT_EQ(session.chooserMode, store::ChooserMode::None);
}

TEST_F(Generation, ReadOnlyDisketteIsReportedAndTheOtherCopiesAreKept) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder is made read-only by its mode here; on Windows its read-only attribute stops "
                    "nothing being written in it, and a DACL that would, Wine does not keep";
#endif
    insert(kRows);
    writeFile(disketteFile(), "old diskette file\r\n");
    // Read and execute bits only: the folder can be listed, but no file in it can be written or
    // replaced.
    fs::permissions(disketteDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    ui.expectMsg(notCopied("Error 13 in Copying file: Permission denied"), Buttons::OK, Icon::Exclamation);
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [](billing::SourceFileChooser& chooser) {
        chooser.click(chooser.cancelButton);
    });
    // Everything but the diskette stays writable for the unprivileged user the test runs as.
    fs::permissions(programDir(), fs::perms::all, fs::perm_options::add);
    // Adds read and write for everyone on the database so the unprivileged run can still use it.
    fs::permissions(programDir() / "tavdata.db", static_cast<fs::perms>(0666), fs::perm_options::add);
    {
        // The generation runs inside this scope, where the folder's mode actually stops the write.
        testing::Unprivileged asUser;
        generateDisketteFile(context);
    }
    ui.verifyDone();
    EXPECT_EQ(readFile(disketteFile()), "old diskette file\r\n");
    EXPECT_EQ(readFile(backupFile()), readFile(programFile()));
    // Header, three rows and trailer, so the program copy was written in full.
    EXPECT_EQ(lines(programFile()).size(), 5u);
}

TEST_F(Generation, AFailedBackupCopyIsReportedAndTheDisketteStillGetsTheFile) {
    insert(kRows);
    // A plain file named BACKUP stops the backup folder from being created.
    writeFile(programDir() / "BACKUP", "a file where the folder should be");
    ui.expectMsg("Error in Generation of TAV Diskette\rcannot create " + (programDir() / "BACKUP").string() +
                 ": Not a directory");
    // Passing false leaves the BACKUP line out of the success message that follows the error.
    ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt", {}, false));
    generateDisketteFile(context);
    ui.verifyDone();
    EXPECT_EQ(readFile(disketteFile()), readFile(programFile()));
}

}  // namespace
}  // namespace tav::diskette
