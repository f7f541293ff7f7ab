#include <gtest/gtest.h>

#include <filesystem>

#include "diskette/generated_message.h"
#include "diskette/receipt_screen.h"
#include "forms/keys.h"
#include "store/session.h"
#include "support/menu_fixture.h"

namespace tav::diskette {
namespace {

namespace fs = std::filesystem;
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;

class GenerationWalk : public testing::MenuFixture {};

// The month's work by keyboard alone: the billing file is copied from the diskette, the receipt
// is entered and agrees, and the diskette file goes back onto the diskette. A second generation
// in the run goes straight to the writer. The file's KOR numbers do not carry the KOR rule's
// check digits, so the check before the receipt shows its warnings each time, and stops nothing.
TEST_F(GenerationWalk, CopyBillingThenGenerateWithTheKeyboardAlone) {
    writeFile(disketteDir() / "BILL0506.TXT", readFile(fs::path(TAV_TEST_DATA) / "billing_registered.txt"));
    ui.onModal<app::FileMaintenanceMenu>("FileMaintenanceMenu", [this](app::FileMaintenanceMenu& menu) {
        copyBillingByKeyboard(menu, "Copy Billing Records Done.\r4 rows read.");

        menu.pressKey(Down);
        menu.pressKey(Down);
        ASSERT_TRUE(menu.thirdOption.value());
        generateByKeyboard(
            menu, "062005", {"tr0001", "06152005", "3134.70", "0"},
            generatedMessage(session.folders, "ACME0506.txt"),
            [](ReceiptScreen& input) {
                EXPECT_EQ(input.caption, "Generation of TAV Diskette");
                EXPECT_EQ(input.employeeCountField.text(), "4");
            },
            true);
        ASSERT_TRUE(fs::exists(disketteDir() / "ACME0506.TXT"));
        const std::string first = readFile(disketteDir() / "ACME0506.TXT");
        // Four records, penalties of 123.95 and payments of 3,010.75.
        EXPECT_EQ(first.substr(first.size() - 25), "99000400001239500301075\r\n");
        EXPECT_EQ(readFile(programDir() / "ACME0506.txt"), first);
        EXPECT_EQ(readFile(programDir() / "BACKUP" / "ACME0506.txt"), first);

        fs::remove(disketteDir() / "ACME0506.TXT");
        ui.expectReport(kCheckReport);
        ui.expectMsg(generatedMessage(session.folders, "ACME0506.txt"));
        menu.pressKey(Return);
        EXPECT_EQ(readFile(disketteDir() / "ACME0506.TXT"), first);
        thenExit();
        menu.pressKey(Escape);
    });
    expectProgramEnd([this] {
        auto& main = openMainMenu();
        main.pressKey(Return);
    });
    ui.verifyDone();
    EXPECT_EQ(session.prevSBRNum, "TR0001");
    EXPECT_TRUE(session.balInd);
    ASSERT_EQ(ui.reports().size(), 2u);
    EXPECT_EQ(ui.reports()[0].data.rowCount(), 4u) << "a warning for each member";
}

}  // namespace
}  // namespace tav::diskette
