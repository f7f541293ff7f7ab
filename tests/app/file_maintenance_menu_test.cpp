/*
 * Tests the File Maintenance menu through the menu fixture: each option with OK, what it leaves in
 * the session (chooser mode, month, disk file name, last option) and the keys that go back to the
 * main menu. Screens the menu opens are scripted beforehand with onModal and expectMsg, and
 * verifyDone checks that every scripted step happened. Once the main menu's report menu is shown,
 * the same options lead to the Employee File and Transmittal List instead.
 */
#include "app/file_maintenance_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_menu.h"
#include "billing/month_prompt.h"
#include "billing/source_file_chooser.h"
#include "diskette/receipt_screen.h"
#include "forms/keys.h"
#include "store/session.h"
#include "support/menu_fixture.h"
#include "update/file_update.h"

namespace tav::app {
namespace {

using forms::key::Escape;
using forms::key::Return;

class FileMaint : public testing::MenuFixture {
  protected:
    // Choosing a month makes the name gain the year's and the month's last two digits: "032004"
    // gives "ABCD0403", and "122026" gives "ABCD2612".
    FileMaint() { session.diskFileName = "ABCD"; }

    // The month prompt the next time it shows: the clerk types `month` and presses Enter.
    void thenMonth(const std::string& month) {
        // The prompt is expected to carry the menu's caption; month is captured by value, since
        // the handler runs later, when the prompt shows.
        ui.onModal<billing::MonthPrompt>("MonthPrompt", [month](billing::MonthPrompt& prompt) {
            EXPECT_EQ(prompt.caption, "KORVANE") << "the menu's caption";
            prompt.typeText(month);
            prompt.pressKey(Return);
        });
    }

    // The File Update screen the next time it opens (on an empty table): left with its Exit button.
    void thenFileUpdate() {
        // On an empty table File Update shows this message before the clerk can leave with Exit.
        ui.expectMsg("Database has no records (empty).");
        ui.onModal<update::FileUpdateScreen>(
            "FileUpdateScreen", [](update::FileUpdateScreen& form) { form.click(form.exitButton); });
    }

    // Selecting an option alone does nothing; OK is what runs it.
    void choose(FileMaintenanceMenu& menu, forms::OptionButton& option) {
        menu.click(option);
        menu.click(menu.okButton);
    }
};

TEST_F(FileMaint, CopyBillingRecordsRunsTheChooserInCopyModeAndResetsItAfterwards) {
    // Values other than the ones the menu is expected to leave, so the checks below show that it
    // sets CopyBilling while the chooser runs and clears both afterwards.
    session.chooserMode = store::ChooserMode::RestoreBackup;
    session.prevCancel = true;
    auto& menu = openFileMaint();
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [this](billing::SourceFileChooser& chooser) {
        EXPECT_EQ(chooser.caption, "Copy Billing Records");
        EXPECT_EQ(session.chooserMode, store::ChooserMode::CopyBilling);
        chooser.click(chooser.cancelButton);
    });
    choose(menu, menu.firstOption);
    ui.verifyDone();
    EXPECT_EQ(session.chooserMode, store::ChooserMode::None);
    EXPECT_FALSE(session.prevCancel);
    EXPECT_TRUE(session.applicMonth.empty()) << "no month asked";
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(FileMaint, FileUpdateTwiceAsksTheMonthOnlyTheFirstTime) {
    auto& menu = openFileMaint();
    thenMonth("032004");
    thenFileUpdate();
    choose(menu, menu.secondOption);
    // No thenMonth this time; OK is pressed with the second option still chosen, and the log must
    // show the prompt only once.
    thenFileUpdate();
    menu.click(menu.okButton);
    ui.verifyDone();
    EXPECT_EQ(session.applicMonth, "032004");
    EXPECT_EQ(session.diskFileName, "ABCD0403");
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:MonthPrompt"), 1);
    EXPECT_TRUE(menu.isVisible());
}

// An emptied box cancelled leaves the month the prompt started with, so it is not asked again.
TEST_F(FileMaint, MonthPromptCancelledEmptyKeepsTheStartingMonth) {
    // The clerk empties the box with Back and leaves with Escape.
    auto& menu = openFileMaint();
    ui.onModal<billing::MonthPrompt>("MonthPrompt", [](billing::MonthPrompt& prompt) {
        prompt.monthField.selectAll();
        prompt.pressKey(forms::key::Back);
        prompt.pressKey(Escape);
    });
    thenFileUpdate();
    choose(menu, menu.secondOption);
    ui.verifyDone();
    // "122026" is the month the prompt starts with; the later tests get the same month when the
    // clerk enters an empty text.
    EXPECT_EQ(session.applicMonth, "122026");
}

TEST_F(FileMaint, GenerationAsksTheMonthAndRemembersTheChoiceWhateverBalInd) {
    auto& menu = openFileMaint();
    // Registered once, because the month is asked only in the first round of the loop.
    thenMonth("");
    for (bool balanced : {false, true}) {
        session.balInd = balanced;
        // Cleared each round so the check below shows that this round set it.
        session.prevopt.clear();
        if (balanced) {
            // Straight to the writer, as after an agreeing receipt of 0.00 on an empty loan table:
            // no "generated" message then.
            session.prevSBRAmt = "0.00";
            session.prevSBRRecon = "0.00";
            ui.expectMsg("Database has no records (empty).");
        } else {
            // Without balInd the receipt screen shows in Generation mode and is cancelled, so no
            // diskette file is written.
            ui.onModal<diskette::ReceiptScreen>("ReceiptScreen", [](diskette::ReceiptScreen& input) {
                EXPECT_EQ(input.caption, "Generation of TAV Diskette");
                EXPECT_EQ(input.mode, diskette::ReceiptScreen::Mode::Generation);
                input.click(input.cancelButton);
            });
        }
        choose(menu, menu.thirdOption);
        ui.verifyDone();
        EXPECT_EQ(session.prevopt, "Generation of TAV Diskette");
        EXPECT_EQ(std::filesystem::exists(disketteDir() / "ABCD2612.TXT"), balanced);
        // canPressed is true only in the round where the receipt screen was shown and cancelled.
        EXPECT_EQ(session.canPressed, !balanced) << "only the shown input screen was cancelled";
    }
    EXPECT_EQ(session.diskFileName, "ABCD2612");
}

TEST_F(FileMaint, EmployeeFileAsksTheMonthAndTheSubMenuStaysOpen) {
    screens.get<MainMenu>().showReportMenu();
    auto& menu = openFileMaint();
    thenMonth("");
    // The text is expected exactly as the program writes it, misspelling included.
    ui.expectMsg("There is nothing to print, \rthe dabase is empty.)");
    choose(menu, menu.firstOption);
    ui.verifyDone();
    EXPECT_EQ(session.prevopt, "Employee File");
    EXPECT_EQ(session.applicMonth, "122026");
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(FileMaint, TransmittalListAsksTheMonthThenGoesBackToMain) {
    screens.get<MainMenu>().showReportMenu();
    auto& menu = openFileMaint();
    session.balInd = true;
    thenMonth("");
    ui.expectMsg("Database has no records (empty).");
    ui.expectReport("Transmittal Report");
    thenLeave<MainMenu>("MainMenu");
    // Return alone, with no option clicked, runs the Transmittal List here.
    menu.pressKey(Return);
    ui.verifyDone();
    EXPECT_EQ(session.prevopt, "Transmittal List");
    EXPECT_EQ(session.applicMonth, "122026");
    EXPECT_FALSE(menu.isLoaded());
}

// Leaves by the back button and reopens; the session, not the screen, carries balInd and prevopt
// over.
TEST_F(FileMaint, OptionsKeepTheirStateAcrossReopeningTheMenu) {
    auto& menu = openFileMaint();
    session.balInd = true;
    session.prevopt = "Employee File";
    thenLeave<MainMenu>("MainMenu");
    menu.click(menu.backButton);
    auto& again = openFileMaint();
    EXPECT_NE(&again, &menu) << "a fresh screen";
    EXPECT_TRUE(session.balInd);
    EXPECT_EQ(session.prevopt, "Employee File");
}

// A control found by name and focused, then one key: Escape is pressed, any other key is typed as
// a character.
struct BackKeyCase {
    const char* control;
    int key;
};

// Gives each case a readable name in gtest's output.
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.control << " key " << c.key; }

class FileMaintBack : public FileMaint, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(FileMaintBack, ClosesTheMenuAndOpensTheMainMenu) {
    auto& menu = openFileMaint();
    menu.find(GetParam().control)->setFocus();
    thenLeave<MainMenu>("MainMenu");
    if (GetParam().key == Escape) {
        menu.pressKey(Escape);
    } else {
        menu.typeChar(static_cast<char32_t>(GetParam().key));
    }
    ui.verifyDone();
    EXPECT_FALSE(menu.isLoaded());
}

// Escape leaves from an option or from OK; on the back button 'x' and space leave too.
INSTANTIATE_TEST_SUITE_P(Cases, FileMaintBack,
                         ::testing::Values(BackKeyCase{"firstOption", Escape},
                                           BackKeyCase{"okButton", Escape}, BackKeyCase{"backButton", 'x'},
                                           BackKeyCase{"backButton", ' '},
                                           BackKeyCase{"backButton", Escape}));

// Unlike on the back button, a typed 'x' on OK leaves the menu open.
TEST_F(FileMaint, OtherKeysOnOKDoNothing) {
    auto& menu = openFileMaint();
    menu.okButton.setFocus();
    menu.typeChar(U'x');
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(FileMaint, ClosingTheWindowIsBackToMain) {
    auto& menu = openFileMaint();
    thenLeave<MainMenu>("MainMenu");
    // Closing the window by its frame also goes back to the main menu.
    menu.closeByFrame();
    ui.verifyDone();
    EXPECT_FALSE(menu.isLoaded());
}

}  // namespace
}  // namespace tav::app
