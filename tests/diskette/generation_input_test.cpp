/*
 * Drives the receipt screen of diskette generation through scripted keys and clicks. Each message
 * box the screen raises is queued on ui beforehand and checked by verifyDone after the run. open
 * registers the clerk's actions as the modal handler and then calls openGenerationInput, so the
 * lambda runs while the screen is shown. Tests then read the session fields left behind, the files
 * written, and whether the screen is still found. The two fixture rows total 1,000.50, the only
 * receipt amount that agrees.
 */
#include "diskette/generation_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "diskette/diskette_fixture.h"
#include "diskette/generated_message.h"
#include "forms/keys.h"
#include "store/session.h"

namespace tav::diskette {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;
using Mode = frmMainMenu::Mode;

// The refusal shown when the entered SBR amount differs from the rows' sum; the \r splits it into
// two lines of the box.
constexpr const char* kNotEqual = "SBR Amount not equal to the input.\rTAV Diskette not generated.";

// Penalties summing to 10.00 and payments to 990.50; the clock says December 7, 2026.
class GenerationInput : public DisketteFixture {
  protected:
    GenerationInput() {
        // Penalty 10.00 plus payments 490.50 and 500.00 gives 1,000.50. A generated trailer then
        // reads count 0002, penalties 000001000 and payments 00099050.
        insert({{"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 5000, 10.00, 490.50, "H"},
                {"0203040506", "SANTOS", "MARIA", "", "S", "0", 1000, 0.0, 500.00, " "}});
    }

    // The screen as the File Maintenance menu opens it, with what the clerk does on it.
    void open(std::function<void(frmMainMenu&)> clerk, Mode mode = Mode::Generation,
              const std::string& caption = "Generation of TAV Diskette") {
        // Registered before the screen opens, because openGenerationInput shows it modally and
        // returns only after it closes.
        ui.onModal<frmMainMenu>("frmMainMenu", std::move(clerk));
        openGenerationInput(context, mode, caption);
    }

    // Types each entry and presses Enter after it, as the clerk goes from field to field.
    static void enter(frmMainMenu& f, const std::string& number, const std::string& date,
                      const std::string& amount, const std::string& recon) {
        // Each Return moves the focus on in field order, so the four entries land in the number,
        // date, amount and reconciling fields.
        for (const std::string& entry : {number, date, amount, recon}) {
            f.typeText(entry);
            f.pressKey(Return);
        }
    }

    // A critical box titled with the program caption; it must be queued before the action that
    // raises it.
    void expectMismatch() { ui.expectMsg(kNotEqual, Buttons::OK, Icon::Critical, "KOR-TAV 2004"); }
};

TEST_F(GenerationInput, LoadShowsTheNumberOfEmployeesInADisabledField) {
    // Preset so the check inside the handler proves that loading clears it.
    session.canPressed = true;
    open([this](frmMainMenu& f) {
        EXPECT_EQ(f.txtNumEE.text(), "2");
        EXPECT_FALSE(f.txtNumEE.isFocusable());
        EXPECT_EQ(f.txtSBRAmt.text(), "0.00");
        EXPECT_EQ(f.txtReconAmt.text(), "0.00");
        EXPECT_FALSE(f.radDB.isVisible());
        EXPECT_TRUE(f.txtSBRNum.hasFocus());
        EXPECT_FALSE(session.canPressed) << "reset at every load";
        f.click(f.cmdCancel);
    });
    ui.verifyDone();
}

struct DateCase {
    const char* typed;
    int key;  // Return or Tab
    std::vector<testing::ScriptedUi::Message> messages;
    const char* text;     // the field afterwards
    const char* focused;  // the control with the focus afterwards
};

// Lets gtest name the typed text and the key in failure messages through PrintToString.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.typed << (c.key == Tab ? " Tab" : " Enter"); }

TEST_F(GenerationInput, DateFieldChecksTheDateOnEnterAndOnLeaving) {
    using Msg = testing::ScriptedUi::Message;
    // This second box comes only when Tab leaves the field with a bad date; it carries the
    // application title, and the field is emptied.
    const Msg invalid{"Invalid date", Buttons::OK, Icon::None, forms::kAppTitle};
    const Msg tooShort{"Please enter date in (mmddyyyy) format.", Buttons::OK, Icon::Information, ""};
    const Msg noSuchDate{"Invalid date.", Buttons::OK, Icon::None, ""};
    const Msg notMmddyyyy{"Invalid date, please enter date in (mmddyyyy) format.", Buttons::OK, Icon::None,
                          ""};
    const Msg future{"SBR Date should not be greater than current date.", Buttons::OK, Icon::Exclamation,
                     "SBR Date"};
    // On a bad date, Return shows one message and keeps the text, while Tab adds the "Invalid
    // date" box and clears the field. A date after the clock's December 7, 2026 is refused on
    // Return only.
    for (const DateCase& c : {
             DateCase{"06152005", Return, {}, "06/15/2005", "txtSBRAmt"},
             DateCase{"12072026", Return, {}, "12/07/2026", "txtSBRAmt"},
             DateCase{"06152005", Tab, {}, "06/15/2005", "txtSBRAmt"},
             DateCase{"0615205", Tab, {tooShort, invalid}, "", "txtSBRDate"},
             DateCase{"0615205", Return, {tooShort}, "0615205", "txtSBRDate"},
             DateCase{"13452005", Tab, {noSuchDate, invalid}, "", "txtSBRDate"},
             DateCase{"02292005", Return, {noSuchDate}, "02292005", "txtSBRDate"},
             DateCase{"6/1/05", Tab, {notMmddyyyy, invalid}, "", "txtSBRDate"},
             DateCase{"", Tab, {notMmddyyyy, invalid}, "", "txtSBRDate"},
             DateCase{"12082026", Return, {future}, "12082026", "txtSBRDate"},
             // Leaving the field checks the form only, not the day.
             DateCase{"12082026", Tab, {}, "12/08/2026", "txtSBRAmt"},
         }) {
        // Queued per case, so that verifyDone checks exactly this run's messages.
        for (const Msg& m : c.messages) ui.expectMsg(m);
        open([&c](frmMainMenu& f) {
            f.txtSBRDate.setFocus();
            f.typeText(c.typed);
            f.pressKey(c.key);
            EXPECT_EQ(f.txtSBRDate.text(), c.text) << ::testing::PrintToString(c);
            EXPECT_EQ(f.activeControl()->name(), c.focused) << ::testing::PrintToString(c);
            f.click(f.cmdCancel);
        });
        ui.verifyDone();
    }
}

// Enter on a date already shown as MM/DD/YYYY reads it in that form: the same date is checked
// again, a future one refused, and nothing fails.
TEST_F(GenerationInput, EnterOnAnAcceptedDateChecksItAgainInItsShownForm) {
    ui.expectMsg("SBR Date should not be greater than current date.", Buttons::OK, Icon::Exclamation,
                 "SBR Date");
    open([](frmMainMenu& f) {
        f.txtSBRDate.setFocus();
        f.typeText("06152005");
        f.pressKey(Return);
        // Shift+Tab comes back to the date field with its text selected in the shown form.
        f.pressKey(Tab, forms::shift::Shift);
        ASSERT_TRUE(f.txtSBRDate.hasFocus());
        EXPECT_EQ(f.txtSBRDate.selectedText(), "06/15/2005");
        f.pressKey(Return);
        EXPECT_TRUE(f.txtSBRAmt.hasFocus());
        EXPECT_EQ(f.txtSBRDate.text(), "06/15/2005");
        // Ten characters leave room for MM/DD/YYYY with its slashes, not just the eight typed
        // digits.
        EXPECT_EQ(f.txtSBRDate.maxLength, 10);

        f.pressKey(Tab, forms::shift::Shift);
        f.typeText("12082026");
        f.pressKey(Tab);
        EXPECT_EQ(f.txtSBRDate.text(), "12/08/2026");
        f.pressKey(Tab, forms::shift::Shift);
        f.pressKey(Return);
        EXPECT_TRUE(f.txtSBRDate.hasFocus()) << "a future date is refused in either form";
        f.click(f.cmdCancel);
    });
    ui.verifyDone();
}

TEST_F(GenerationInput, ReconcilingAmountShowsItsKindOnlyWhenAboveZero) {
    struct Case {
        const char* typed;
        bool optionsShown;
        const char* text;
        const char* focused;
    };
    // An amount of 25 shows both kinds and focuses the first. Zero, negative or non-numeric input
    // hides them and jumps to OK, and non-numeric text is reset to 0.
    for (const Case& c : {Case{"25", true, "25", "radDB"}, Case{"0", false, "0", "cmdOk"},
                          Case{"-5", false, "-5", "cmdOk"}, Case{"abc", false, "0", "cmdOk"}}) {
        open([&c](frmMainMenu& f) {
            f.txtReconAmt.setFocus();
            f.typeText(c.typed);
            f.pressKey(Return);
            EXPECT_EQ(f.radDB.isVisible(), c.optionsShown) << c.typed;
            EXPECT_EQ(f.radCR.isVisible(), c.optionsShown) << c.typed;
            EXPECT_EQ(f.txtReconAmt.text(), c.text) << c.typed;
            EXPECT_EQ(f.activeControl()->name(), c.focused) << c.typed;
            f.click(f.cmdCancel);
        });
        ui.verifyDone();
    }
}

TEST_F(GenerationInput, AgreeingReceiptGeneratesTheDisketteAndIsRemembered) {
    ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
    open([](frmMainMenu& f) {
        // The number is stored upper-cased and the amount shown as 1,000.50; a reconciling amount
        // of 25 is above zero, so the kind options appear.
        enter(f, "sbr123", "06152005", "1000.5", "25");
        EXPECT_EQ(f.txtSBRAmt.text(), "1,000.50");
        // Selecting the second option is why prevradCR ends true and prevradDB false.
        f.pressKey(forms::key::Down);  // Misclassified Payment
        f.pressKey(Return);
        ASSERT_TRUE(f.cmdOk.hasFocus());
        f.pressKey(Return);
    });
    ui.verifyDone();
    // After success the session keeps every entry for the next opening, with the amount stored
    // without its thousands separator.
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(session.prevCancel);
    EXPECT_FALSE(session.canPressed);
    EXPECT_EQ(session.prevSBRNum, "SBR123");
    EXPECT_EQ(session.prevSBRDate, "06/15/2005");
    EXPECT_EQ(session.prevSBRAmt, "1000.50");
    EXPECT_EQ(session.prevSBRRecon, "25");
    EXPECT_EQ(session.prevSBREECnt, "2");
    EXPECT_TRUE(session.prevradCR);
    EXPECT_FALSE(session.prevradDB);
    // Count 2, penalties 10.00 written as 000001000, and payments 990.50 written as 00099050.
    EXPECT_EQ(lines(disketteFile()).back(), trailer("0002", "000001000", "00099050"));
    EXPECT_EQ(readFile(backupFile()), readFile(disketteFile()));
    EXPECT_EQ(screens.find<frmMainMenu>(), nullptr) << "the screen closed";
}

// The receipt amount is compared to the cent with penalties and payments summed exactly.
TEST_F(GenerationInput, ReceiptAgreesOnlyToTheCent) {
    struct Case {
        const char* amount;
        bool agrees;
    };
    for (const Case& c : {Case{"1000.5", true}, Case{"1,000.50", true}, Case{"1000.49", false},
                          Case{"1000.51", false}, Case{"abc", false}}) {
        // Preset to the opposite of the expected result, so the later check proves the run itself
        // set balInd.
        session.balInd = !c.agrees;
        if (c.agrees) {
            ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
        } else {
            expectMismatch();
        }
        open([&c](frmMainMenu& f) {
            enter(f, "1", "06152005", c.amount, "0");
            f.pressKey(Return);
            // A mismatch leaves the screen open with its entries, so it is cancelled to end the
            // modal run; on success the screen has already closed.
            if (f.isVisible()) f.click(f.cmdCancel);
        });
        ui.verifyDone();
        EXPECT_EQ(session.balInd, c.agrees) << c.amount;
        EXPECT_EQ(fs::exists(disketteFile()), c.agrees) << c.amount;
        // Removed so the next case's exists check starts without a diskette file.
        fs::remove(disketteFile());
    }
}

TEST_F(GenerationInput, MismatchKeepsTheEntriesAndComparesTheAmountLastCarriedThroughTheReconcilingField) {
    // Two refusals are queued: one from the Return after entry, and one from the OK click after
    // retyping the amount without carrying it on.
    expectMismatch();
    expectMismatch();
    ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
    open([](frmMainMenu& f) {
        enter(f, "1", "06152005", "1000.49", "0");
        f.pressKey(Return);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtSBRAmt.text(), "1,000.49");

        // Typing 1000.50 and clicking OK still compares 1,000.49, the amount last carried through
        // the reconciling field.
        f.click(f.txtSBRAmt);
        f.typeText("1000.50");
        f.click(f.cmdOk);
        ASSERT_TRUE(f.isVisible()) << "the amount of the last pass through the reconciling field";

        f.click(f.txtSBRAmt);
        // Enter here carries the new amount forward, so the next OK compares 1,000.50 and
        // generates.
        f.pressKey(Return);
        f.click(f.cmdOk);
    });
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(fs::exists(disketteFile()));
}

TEST_F(GenerationInput, CancelLeavesTheScreenAndKeepsBalInd) {
    // Escape and closing by the window frame must both act as Cancel.
    for (bool viaFrame : {false, true}) {
        session.balInd = true;
        session.prevCancel = false;
        open([viaFrame](frmMainMenu& f) {
            f.typeText("12");
            if (viaFrame) {
                f.closeByFrame();
            } else {
                f.pressKey(Escape);
            }
        });
        ui.verifyDone();
        EXPECT_TRUE(session.canPressed);
        EXPECT_TRUE(session.prevCancel);
        EXPECT_TRUE(session.balInd);
        // Cancel writes no file and leaves balInd at its earlier true value.
        EXPECT_FALSE(fs::exists(programFile()));
    }
}

TEST_F(GenerationInput, CancelIsReachedFromAnEmptyDateField) {
    open([](frmMainMenu& f) {
        f.txtSBRDate.setFocus();
        f.click(f.cmdCancel);
        // No date message is raised when Cancel is clicked with the empty date field focused.
        EXPECT_FALSE(f.isLoaded());
    });
    ui.verifyDone();
    EXPECT_TRUE(session.canPressed);
}

TEST_F(GenerationInput, OtherOptionsGoOnToTheirOwnWork) {
    // Employee-file mode ends in the Employee List report instead of a diskette file, yet still
    // sets balInd.
    ui.expectReport("Employee List");
    open(
        [](frmMainMenu& f) {
            enter(f, "1", "06152005", "1000.50", "0");
            f.pressKey(Return);
        },
        Mode::EmployeeFile, "Generation of TAV Diskette");
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);

    session.balInd = false;
    open(
        [](frmMainMenu& f) {
            // The caption passed to open is the one the screen shows.
            EXPECT_EQ(f.caption, "KOR-TAV 2004");
            enter(f, "1", "06152005", "1000.50", "0");
            f.pressKey(Return);
        },
        Mode::TransmittalList, "KOR-TAV 2004");
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(session.prevCancel);
    // Only the fixture's empdet.txt exists, so neither report mode wrote a diskette file.
    EXPECT_EQ(files(), std::vector<std::string>{"program/empdet.txt"}) << "no diskette file for a report";
}

}  // namespace
}  // namespace tav::diskette
