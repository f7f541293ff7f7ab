#include "diskette/copy_to_diskette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "billing/billing_fixture.h"
#include "billing/source_file_chooser.h"
#include "forms/keys.h"

namespace tav::diskette {
namespace {

namespace fs = std::filesystem;
using billing::SourceFileChooser;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using store::ChooserMode;

// The registered employer of the billing fixtures, so that a chooser that wrongly imported the file
// it is shown would replace the table.
class CopyOntoDiskette : public billing::BillingFixture {};

TEST_F(CopyOntoDiskette, CopyToFloppyReplacesTheDisketteFile) {
    writeFile(programDir() / "ACME0406.txt", "new");
    writeFile(disketteDir() / "acme0406.TXT", "old");
    copyToDiskette(context, "ACME0406.TXT");
    EXPECT_EQ(readFile(disketteDir() / "acme0406.TXT"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(disketteDir()), fs::directory_iterator()), 1);

    ui.expectMsg("Error 2 in Copying file", Buttons::OK, Icon::Exclamation, "No such file or directory");
    copyToDiskette(context, "NONE0406.TXT");
    EXPECT_FALSE(fs::exists(disketteDir() / "NONE0406.TXT"));
}

TEST_F(CopyOntoDiskette, CopyToFloppyWithoutADisketteOpensTheChooser) {
    writeFile(programDir() / "ACME0406.txt", "new");
    fs::remove_all(disketteDir());
    // Said once: the chooser opened to copy the file does not say it again.
    ui.expectMsg("Drive not ready.", Buttons::OK, Icon::Critical, "Error");
    ui.onModal<SourceFileChooser>("SourceFileChooser", [](SourceFileChooser& f) {
        EXPECT_EQ(f.caption, "KOR-TAV 2004");
        f.pressKey(Escape);
    });
    copyToDiskette(context, "ACME0406.TXT");
    EXPECT_FALSE(fs::exists(disketteDir()));
}

// Its OK copies the file into the folder shown, never importing what is selected there.
TEST_F(CopyOntoDiskette, ChooserOpenedByCopyToFloppyCopiesAndNeverReplacesTheTable) {
    seedOldRows();
    const auto before = rows();
    session.chooserMode = ChooserMode::RestoreBackup;  // left behind by a restore that found no file
    writeFile(programDir() / "ACME0406.txt", "new");
    fs::remove_all(disketteDir());
    ui.expectMsg("Drive not ready.", Buttons::OK, Icon::Critical, "Error");
    ui.expectMsg("ACME0406.TXT has been copied to " + disketteDir().string() + ".");
    ui.onModal<SourceFileChooser>("SourceFileChooser", [this](SourceFileChooser& f) {
        // The clerk inserts the diskette, which holds a billing file, and picks it.
        fs::create_directories(disketteDir());
        writeFile(disketteDir() / "billing.txt", fixture("billing_registered.txt"));
        f.driveList.setListIndex(SourceFileChooser::kProgramDrive);
        f.driveList.setListIndex(SourceFileChooser::kDisketteDrive);
        f.fileList.setFocus();
        f.fileList.setListIndex(0);
        f.pressKey(Return);
    });
    copyToDiskette(context, "ACME0406.TXT");
    ui.verifyDone();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(readFile(disketteDir() / "ACME0406.TXT"), "new");
}

}  // namespace
}  // namespace tav::diskette
