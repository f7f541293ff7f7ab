/*
 * Drives ReceiptScreen, the receipt entry that comes before diskette generation, with scripted
 * keys and clicks. open registers the clerk's lambda as the modal handler before
 * openGenerationInput shows the screen. Every expected box is queued on ui first and checked by
 * verifyDone afterwards. Tests then inspect the session values left behind, the files written, and
 * navigation.calls for modes that lead elsewhere. A refused receipt carries a second line with the
 * rows' total, the entered amount and the difference, and the two fixture rows total 1,000.50.
 */
#include "diskette/receipt_screen.h"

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
using Mode = ReceiptScreen::Mode;

// The first part of the refusal; expectMismatch appends the line of figures after another \r.
constexpr const char* kNotEqual = "SBR Amount not equal to the input.\rTAV Diskette not generated.";

// Penalties summing to 10.00 and payments to 990.50; the clock says December 7, 2026.
class GenerationInput : public DisketteFixture {
  protected:
    GenerationInput() {
        // 10.00 + 490.50 + 500.00 = 1,000.50, so only a receipt of that amount agrees. The trailer
        // then holds 0002, 000001000 and 00099050.
        insert({{"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 5000, 10.00, 490.50, "H"},
                {"0203040506", "SANTOS", "MARIA", "", "S", "0", 1000, 0.0, 500.00, " "}});
    }

    // The screen as the File Maintenance menu opens it, with what the clerk does on it.
    void open(std::function<void(ReceiptScreen&)> clerk, Mode mode = Mode::Generation,
              const std::string& caption = "Generation of TAV Diskette") {
        // Registered first, because openGenerationInput runs the screen modally and returns only
        // after it closes.
        ui.onModal<ReceiptScreen>("ReceiptScreen", std::move(clerk));
        openGenerationInput(context, mode, caption);
    }

    // Types each entry and presses Enter after it, as the clerk goes from field to field.
    static void enter(ReceiptScreen& f, const std::string& number, const std::string& date,
                      const std::string& amount, const std::string& recon) {
        // Return moves the focus on in field order, so the entries fill the number, date, amount
        // and reconciling fields in turn.
        for (const std::string& entry : {number, date, amount, recon}) {
            f.typeText(entry);
            f.pressKey(Return);
        }
    }

    // The refusal with the line of figures under it.
    void expectMismatch(const std::string& figures) {
        // The figures sit on their own line within the same critical box, titled with the program
        // caption.
        ui.expectMsg(std::string(kNotEqual) + "\r" + figures, Buttons::OK, Icon::Critical, "KOR-TAV 2004");
    }
};

TEST_F(GenerationInput, LoadShowsTheNumberOfEmployeesInADisabledField) {
    // Preset so the check in the handler shows that loading resets it.
    session.canPressed = true;
    open([this](ReceiptScreen& f) {
        EXPECT_EQ(f.employeeCountField.text(), "2");
        // The field holds the row count, 2, for display only and cannot take the focus.
        EXPECT_FALSE(f.employeeCountField.isFocusable());
        EXPECT_EQ(f.sbrAmountField.text(), "0.00");
        EXPECT_EQ(f.reconcilingAmountField.text(), "0.00");
        EXPECT_FALSE(f.collectionFeeOption.isVisible());
        EXPECT_TRUE(f.sbrNumberField.hasFocus());
        EXPECT_FALSE(session.canPressed) << "reset at every load";
        f.click(f.cancelButton);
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

// Gives failure messages the typed text and the key that was pressed.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.typed << (c.key == Tab ? " Tab" : " Enter"); }

TEST_F(GenerationInput, DateFieldChecksTheDateOnEnterAndOnLeaving) {
    using Msg = testing::ScriptedUi::Message;
    const Msg invalid{"Invalid date", Buttons::OK, Icon::None, forms::kAppTitle};
    const Msg tooShort{"Please enter date in (mmddyyyy) format.", Buttons::OK, Icon::Information, ""};
    const Msg noSuchDate{"Invalid date.", Buttons::OK, Icon::None, ""};
    const Msg notMmddyyyy{"Invalid date, please enter date in (mmddyyyy) format.", Buttons::OK, Icon::None,
                          ""};
    const Msg future{"SBR Date should not be greater than current date.", Buttons::OK, Icon::Exclamation,
                     "SBR Date"};
    // A bad date on Return shows one message and keeps the text; Tab adds the titled "Invalid
    // date" box and clears the field. Only Return refuses a date after December 7, 2026.
    for (const DateCase& c : {
             DateCase{"06152005", Return, {}, "06/15/2005", "sbrAmountField"},
             DateCase{"12072026", Return, {}, "12/07/2026", "sbrAmountField"},
             DateCase{"06152005", Tab, {}, "06/15/2005", "sbrAmountField"},
             DateCase{"0615205", Tab, {tooShort, invalid}, "", "sbrDateField"},
             DateCase{"0615205", Return, {tooShort}, "0615205", "sbrDateField"},
             DateCase{"13452005", Tab, {noSuchDate, invalid}, "", "sbrDateField"},
             DateCase{"02292005", Return, {noSuchDate}, "02292005", "sbrDateField"},
             DateCase{"6/1/05", Tab, {notMmddyyyy, invalid}, "", "sbrDateField"},
             DateCase{"", Tab, {notMmddyyyy, invalid}, "", "sbrDateField"},
             DateCase{"12082026", Return, {future}, "12082026", "sbrDateField"},
             // Leaving the field checks the form only, not the day.
             DateCase{"12082026", Tab, {}, "12/08/2026", "sbrAmountField"},
         }) {
        // Queued per case, so each run is checked on its own by verifyDone.
        for (const Msg& m : c.messages) ui.expectMsg(m);
        open([&c](ReceiptScreen& f) {
            f.sbrDateField.setFocus();
            f.typeText(c.typed);
            f.pressKey(c.key);
            EXPECT_EQ(f.sbrDateField.text(), c.text) << ::testing::PrintToString(c);
            EXPECT_EQ(f.activeControl()->name(), c.focused) << ::testing::PrintToString(c);
            f.click(f.cancelButton);
        });
        ui.verifyDone();
    }
}

// Enter on a date already shown as MM/DD/YYYY reads it in that form: the same date is checked
// again, a future one refused, and nothing fails.
TEST_F(GenerationInput, EnterOnAnAcceptedDateChecksItAgainInItsShownForm) {
    ui.expectMsg("SBR Date should not be greater than current date.", Buttons::OK, Icon::Exclamation,
                 "SBR Date");
    open([](ReceiptScreen& f) {
        f.sbrDateField.setFocus();
        f.typeText("06152005");
        f.pressKey(Return);
        // Shift+Tab comes back to the date field with its text selected as MM/DD/YYYY.
        f.pressKey(Tab, forms::shift::Shift);
        ASSERT_TRUE(f.sbrDateField.hasFocus());
        EXPECT_EQ(f.sbrDateField.selectedText(), "06/15/2005");
        // Enter on the reformatted text accepts it again and moves on to the amount field.
        f.pressKey(Return);
        EXPECT_TRUE(f.sbrAmountField.hasFocus());
        EXPECT_EQ(f.sbrDateField.text(), "06/15/2005");
        EXPECT_EQ(f.sbrDateField.maxLength, 10);

        f.pressKey(Tab, forms::shift::Shift);
        f.typeText("12082026");
        f.pressKey(Tab);
        EXPECT_EQ(f.sbrDateField.text(), "12/08/2026");
        f.pressKey(Tab, forms::shift::Shift);
        // The future date that Tab let through is caught on Enter, so leaving the field first does
        // not get it past the check.
        f.pressKey(Return);
        EXPECT_TRUE(f.sbrDateField.hasFocus()) << "a future date is refused in either form";
        f.click(f.cancelButton);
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
    // Only an amount above zero shows the two options and focuses the first. Otherwise the focus
    // jumps to OK, and unparsable text becomes 0.
    for (const Case& c : {Case{"25", true, "25", "collectionFeeOption"}, Case{"0", false, "0", "okButton"},
                          Case{"-5", false, "-5", "okButton"}, Case{"abc", false, "0", "okButton"}}) {
        open([&c](ReceiptScreen& f) {
            f.reconcilingAmountField.setFocus();
            f.typeText(c.typed);
            f.pressKey(Return);
            EXPECT_EQ(f.collectionFeeOption.isVisible(), c.optionsShown) << c.typed;
            EXPECT_EQ(f.misclassifiedOption.isVisible(), c.optionsShown) << c.typed;
            EXPECT_EQ(f.reconcilingAmountField.text(), c.text) << c.typed;
            EXPECT_EQ(f.activeControl()->name(), c.focused) << c.typed;
            f.click(f.cancelButton);
        });
        ui.verifyDone();
    }
}

TEST_F(GenerationInput, AgreeingReceiptGeneratesTheDisketteAndIsRemembered) {
    ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
    open([](ReceiptScreen& f) {
        // The number is kept upper-cased, and the amount is reformatted with a thousands separator
        // and two decimals.
        enter(f, "sbr123", "06152005", "1000.5", "25");
        EXPECT_EQ(f.sbrAmountField.text(), "1,000.50");
        // This selects the second option, so the session remembers misclassified as true and
        // collection fee as false.
        f.pressKey(forms::key::Down);  // Misclassified Payment
        f.pressKey(Return);
        ASSERT_TRUE(f.okButton.hasFocus());
        f.pressKey(Return);
    });
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(session.prevCancel);
    EXPECT_FALSE(session.canPressed);
    EXPECT_EQ(session.prevSBRNum, "SBR123");
    EXPECT_EQ(session.prevSBRDate, "06/15/2005");
    // Stored without the separator the screen shows.
    EXPECT_EQ(session.prevSBRAmt, "1000.50");
    EXPECT_EQ(session.prevSBRRecon, "25");
    EXPECT_EQ(session.prevSBREECnt, "2");
    EXPECT_TRUE(session.prevMisclassified);
    EXPECT_FALSE(session.prevCollectionFee);
    // Count 2, penalties 10.00 and payments 990.50 in the trailer.
    EXPECT_EQ(lines(disketteFile()).back(), trailer("0002", "000001000", "00099050"));
    EXPECT_EQ(readFile(backupFile()), readFile(disketteFile()));
    EXPECT_EQ(screens.find<ReceiptScreen>(), nullptr) << "the screen closed";
}

// The receipt amount is compared to the cent with penalties and payments summed exactly.
TEST_F(GenerationInput, ReceiptAgreesOnlyToTheCent) {
    struct Case {
        const char* amount;
        bool agrees;
        const char* figures;  // the line under the refusal
    };
    // Each figure line gives the rows' total, the amount entered and how far it is off, or says
    // that the text is not a number.
    for (const Case& c :
         {Case{"1000.5", true, ""}, Case{"1,000.50", true, ""},
          Case{"1000.49", false, "The rows total 1,000.50; the amount entered is 1,000.49, 0.01 less than the rows."},
          Case{"1000.51", false, "The rows total 1,000.50; the amount entered is 1,000.51, 0.01 more than the rows."},
          Case{"abc", false, "The rows total 1,000.50; the amount entered is \"abc\", which is not a number."}}) {
        // Preset opposite to the expected outcome, so the later check proves the run set balInd.
        session.balInd = !c.agrees;
        if (c.agrees) {
            ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
        } else {
            expectMismatch(c.figures);
        }
        open([&c](ReceiptScreen& f) {
            enter(f, "1", "06152005", c.amount, "0");
            f.pressKey(Return);
            // A refusal leaves the screen open, so it is cancelled to end the modal run.
            if (f.isVisible()) f.click(f.cancelButton);
        });
        ui.verifyDone();
        EXPECT_EQ(session.balInd, c.agrees) << c.amount;
        EXPECT_EQ(fs::exists(disketteFile()), c.agrees) << c.amount;
        // Cleared so the next case starts without a diskette file.
        fs::remove(disketteFile());
    }
}

TEST_F(GenerationInput, MismatchKeepsTheEntriesAndComparesTheAmountLastCarriedThroughTheReconcilingField) {
    // Both refusals quote 1,000.49, because the OK after retyping still compares the old amount.
    const char* figures = "The rows total 1,000.50; the amount entered is 1,000.49, 0.01 less than the rows.";
    expectMismatch(figures);
    expectMismatch(figures);
    ui.expectMsg(generatedMessage(session.folders, "ABCD0506.txt"));
    open([](ReceiptScreen& f) {
        enter(f, "1", "06152005", "1000.49", "0");
        f.pressKey(Return);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.sbrAmountField.text(), "1,000.49");

        // Typing 1000.50 and clicking OK skips the Enter that would carry it through, so the
        // compared amount stays 1,000.49.
        f.click(f.sbrAmountField);
        f.typeText("1000.50");
        f.click(f.okButton);
        ASSERT_TRUE(f.isVisible()) << "the amount of the last pass through the reconciling field";

        f.click(f.sbrAmountField);
        // Enter carries 1,000.50 forward, and the next OK generates the file.
        f.pressKey(Return);
        f.click(f.okButton);
    });
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(fs::exists(disketteFile()));
}

TEST_F(GenerationInput, CancelLeavesTheScreenAndKeepsBalInd) {
    // Escape and the window frame's close both act as Cancel: balInd is kept and nothing is
    // written.
    for (bool viaFrame : {false, true}) {
        session.balInd = true;
        session.prevCancel = false;
        open([viaFrame](ReceiptScreen& f) {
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
        EXPECT_FALSE(fs::exists(programFile()));
    }
}

TEST_F(GenerationInput, CancelIsReachedFromAnEmptyDateField) {
    open([](ReceiptScreen& f) {
        f.sbrDateField.setFocus();
        f.click(f.cancelButton);
        // The screen unloads without any date message, even though the empty date field had the
        // focus.
        EXPECT_FALSE(f.isLoaded());
    });
    ui.verifyDone();
    EXPECT_TRUE(session.canPressed);
}

TEST_F(GenerationInput, OtherOptionsGoOnToTheirOwnWork) {
    open(
        [](ReceiptScreen& f) {
            enter(f, "1", "06152005", "1000.50", "0");
            f.pressKey(Return);
        },
        Mode::EmployeeFile, "Generation of TAV Diskette");
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    // Employee-file mode asks navigation for the employee list instead of writing a diskette, and
    // still sets balInd.
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"employee list"});

    session.balInd = false;
    open(
        [](ReceiptScreen& f) {
            EXPECT_EQ(f.caption, "KOR-TAV 2004");
            enter(f, "1", "06152005", "1000.50", "0");
            f.pressKey(Return);
        },
        Mode::TransmittalList, "KOR-TAV 2004");
    ui.verifyDone();
    EXPECT_TRUE(session.balInd);
    EXPECT_TRUE(session.prevCancel);
    // Transmittal-list mode adds no navigation call and, like the employee list, writes no
    // diskette file.
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"employee list"}) << "the Transmittal is the menu's";
    EXPECT_EQ(files(), std::vector<std::string>{"program/empdet.txt"}) << "no diskette file for a report";
}

}  // namespace
}  // namespace tav::diskette
