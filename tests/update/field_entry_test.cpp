/*
 * Drives the file update screen by keystrokes in ADD mode and checks how each entry field edits
 * its text, validates it and passes the focus on. Every test starts from addingNewMember, then
 * types, presses Enter, Tab, Backspace or Esc, and checks the field text, the active control and
 * the message boxes raised. A message box is queued with expect before the key that raises it, and
 * ui.verifyDone is called once that key has been handled. The parameterized suites run the same
 * steps over tables of typed text and expected outcomes for the loan type, the loan date and the
 * penalty.
 */
#include <gtest/gtest.h>

#include "text/strings.h"
#include "update/file_update.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

class FieldEntry : public testing::UpdateFixture {
  protected:
    // ADD mode with a new member's number entered: the focus is on the surname.
    FileUpdateScreen& addingNewMember() {
        addRows(sampleRows());
        auto& form = open();
        // The number is entered before verifyDone, so any prompt it raises is settled first. The
        // surname focus is asserted here so that every test below starts from the same control.
        startNewMember(form, "1111111117");
        ui.verifyDone();
        EXPECT_EQ(form.activeControl(), &form.surnameField);
        return form;
    }
};

TEST_F(FieldEntry, EnterWalksTheNamesUpperCasedAndNTakesThePlaceOfEnye) {
    auto& form = addingNewMember();
    // The field reads "PEN" before any Enter. Letters are upper-cased and ñ is stored as N as they
    // are typed, not when the field is left.
    form.typeText("pe");
    form.typeChar(U'ñ');
    EXPECT_EQ(form.surnameField.text(), "PEN");
    form.typeText("a");
    // Enter moves through the fields in this order: surname, then given name, then middle initial,
    // then loan type.
    enter(form);
    EXPECT_EQ(form.surnameField.text(), "PENA");
    EXPECT_EQ(form.activeControl(), &form.givenNameField);
    form.typeText("Ñino");
    enter(form);
    EXPECT_EQ(form.givenNameField.text(), "NINO");
    form.typeText("b");
    enter(form);
    EXPECT_EQ(form.middleInitialField.text(), "B");
    EXPECT_EQ(form.activeControl(), &form.loanTypeField);
}

TEST_F(FieldEntry, EmptiedSurnameIsRefusedOnLeaving) {
    auto& form = addingNewMember();
    form.typeText("x");
    // Backspace empties the field without any message. The refusal is queued next because it only
    // appears when Tab tries to take the focus away.
    form.pressKey(forms::key::Back);
    expect("Please fill up surname.", Answer::OK, Buttons::OK, Icon::Critical, "Message");
    form.pressKey(Tab);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.surnameField);
}

struct LoanTypeCase {
    const char* typed;
    bool accepted;
};

class LoanTypeEnter : public FieldEntry, public ::testing::WithParamInterface<LoanTypeCase> {};

// The field keeps the upper-cased text whatever the verdict. An accepted code moves the focus to
// the loan date, and a refused one keeps it here behind an exclamation box.
TEST_P(LoanTypeEnter, IsUpperCasedThenChecked) {
    auto& form = addingNewMember();
    form.loanTypeField.setFocus();
    form.typeText(GetParam().typed);
    if (!GetParam().accepted)
        expect("Invalid Loan Type.", Answer::OK, Buttons::OK, Icon::Exclamation, "Loan Type");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.loanTypeField.text(), text::toUpper(GetParam().typed));
    EXPECT_EQ(form.activeControl(), GetParam().accepted ? &form.loanDateField : &form.loanTypeField);
}

// Here s and h are accepted, while k, u, O and the empty text are refused. isLoanTypeOk itself
// takes lowercase k, so refusing "k" here shows the screen checks the text after upper-casing it.
INSTANTIATE_TEST_SUITE_P(Cases, LoanTypeEnter,
                         ::testing::Values(LoanTypeCase{"k", false}, LoanTypeCase{"u", false},
                                           LoanTypeCase{"O", false}, LoanTypeCase{"", false},
                                           LoanTypeCase{"s", true}, LoanTypeCase{"h", true}));

// Enter on an empty loan type gives "Invalid Loan Type." in the suite above. Leaving the field by
// Tab gives this different message, with a critical icon and the title Error.
TEST_F(FieldEntry, EmptiedLoanTypeIsRefusedOnLeaving) {
    auto& form = addingNewMember();
    form.loanTypeField.setFocus();
    form.typeText("s");
    form.pressKey(forms::key::Back);
    expect("Loan type cannot be empty.", Answer::OK, Buttons::OK, Icon::Critical, "Error");
    form.pressKey(Tab);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.loanTypeField);
}

struct LoanDateCase {
    const char* typed;
    const char* shown;
    // The messages are listed in the order they are expected, so an empty date gives two boxes:
    // first Add Confirm, then Loan Date Error.
    std::vector<std::string> titles;  // the "Invalid date." messages, by title
    bool movesOn;
};

class LoanDateEnter : public FieldEntry, public ::testing::WithParamInterface<LoanDateCase> {};

TEST_P(LoanDateEnter, InAddModeExpandsAndChecksTheDate) {
    auto& form = addingNewMember();
    form.loanDateField.setFocus();
    // Before entry the field takes only the six-digit mmddyy form.
    EXPECT_EQ(form.loanDateField.maxLength, 6);
    form.typeText(GetParam().typed);
    for (const std::string& title : GetParam().titles)
        expect("Invalid date.", Answer::OK, Buttons::OK, Icon::Exclamation, title);
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.loanDateField.text(), GetParam().shown);
    EXPECT_EQ(form.activeControl(), GetParam().movesOn ? &form.loanAmountField : &form.loanDateField);
}

// 031504 expands to 03/15/2004 and moves on to the loan amount. 120826 and 023004 also expand but
// are refused, so the expanded text stays and the focus stays too. abcdef is neither expanded nor
// reported, yet the focus still does not move.
INSTANTIATE_TEST_SUITE_P(Cases, LoanDateEnter,
                         ::testing::Values(LoanDateCase{"031504", "03/15/2004", {}, true},
                                           LoanDateCase{"120826", "12/08/2026", {"Loan Date Error"}, false},
                                           LoanDateCase{"", "", {"Add Confirm", "Loan Date Error"}, false},
                                           LoanDateCase{"abcdef", "abcdef", {}, false},
                                           LoanDateCase{"023004", "02/30/2004", {"Loan Date Error"}, false}));

TEST_F(FieldEntry, LoanDateTakesTenCharactersOnceExpanded) {
    auto& form = addingNewMember();
    form.loanDateField.setFocus();
    form.typeText("031504");
    enter(form);
    // Once a date has been expanded, both date fields are widened to ten characters so that the
    // mm/dd/yyyy form fits.
    EXPECT_EQ(form.loanDateField.maxLength, 10);
    EXPECT_EQ(form.remarkDateField.maxLength, 10);
}

struct AmountCase {
    const char* typed;
    const char* shown;
    const char* message;  // nullptr: none
    bool staysHere;
};

class PenaltyLeft : public FieldEntry, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(PenaltyLeft, IsFormattedOrRefused) {
    auto& form = addingNewMember();
    form.penaltyField.setFocus();
    form.typeText(GetParam().typed);
    if (GetParam().message != nullptr) {
        // Messages containing "numeric" come with a critical icon and the title Error. The range
        // and sign refusals come with no icon, under forms::kAppTitle.
        const bool notNumeric = std::string(GetParam().message).find("numeric") != std::string::npos;
        expect(GetParam().message, Answer::OK, Buttons::OK, notNumeric ? Icon::Critical : Icon::None,
               notNumeric ? "Error" : forms::kAppTitle);
    }
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.penaltyField.text(), GetParam().shown);
    EXPECT_EQ(form.activeControl(), GetParam().staysHere ? &form.penaltyField : &form.amountPaidField);
}

// A refused amount is still reformatted (1234567 shows as 1,234,567.00) and keeps the focus. Text
// that is not a number, such as abc, is left exactly as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PenaltyLeft,
    ::testing::Values(AmountCase{"123.4", "123.40", nullptr, false},
                      AmountCase{"1234567", "1,234,567.00", "Please check amount.", true},
                      AmountCase{"abc", "abc", "Invalid penalty amount, not numeric.", true},
                      AmountCase{"99999.99", "99,999.99", nullptr, false},
                      AmountCase{"-10000", "-10,000.00", "Penalty amount cannot be negative.", true}));

// Each amount field has its own message, compared exactly, spacing included.
TEST_F(FieldEntry, EachAmountFieldHasItsOwnNotNumericMessage) {
    auto& form = addingNewMember();
    const std::pair<forms::TextBox*, const char*> cases[] = {
        {&form.loanAmountField, "Invalid amount, not numeric."},
        {&form.penaltyField, "Invalid penalty amount, not numeric."},
        {&form.amountPaidField, "Invalid  amount, not numeric."}};
    for (auto [box, message] : cases) {
        box->setFocus();
        form.typeText("x");
        expect(message, Answer::OK, Buttons::OK, Icon::Critical, "Error");
        form.pressKey(Tab);
        ui.verifyDone();
        EXPECT_EQ(form.activeControl(), box);
        // Replacing the bad text with 1 lets Tab leave the field, so the next field in the loop
        // can take the focus cleanly.
        form.pressKey(forms::key::Back);
        form.typeText("1");
        form.pressKey(Tab);
    }
}

// An amount field left holding text that is not a number, typed or not, shows its message and keeps the
// focus; nothing is stored from it.
TEST_F(FieldEntry, UntouchedAmountThatIsNotANumberKeepsTheFocus) {
    auto& form = addingNewMember();
    // setText puts the empty text in place without typing anything, so the refusal can only come
    // from the field's content.
    form.amountPaidField.setText("");
    form.amountPaidField.setFocus();
    expect("Invalid  amount, not numeric.", Answer::OK, Buttons::OK, Icon::Critical, "Error");
    form.pressKey(Return);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.amountPaidField);
    EXPECT_EQ(form.amountPaidField.text(), "");
}

TEST_F(FieldEntry, EscInAnAmountBringsBackItsText) {
    auto& form = addingNewMember();
    form.amountPaidField.setFocus();
    form.typeText("75");
    enter(form);
    form.amountPaidField.setFocus();
    form.typeText("999");
    // Esc brings back the last accepted text. That is "75.00", formatted when Enter left the
    // field, not the raw "75" that was typed.
    form.pressKey(Escape);
    EXPECT_EQ(form.amountPaidField.text(), "75.00");
}

TEST_F(FieldEntry, RemarksTakeOnlyHireOrTermination) {
    auto& form = addingNewMember();
    form.remarksField.setFocus();
    form.typeText("x");
    // The three-argument expect uses the fixture's default answer, buttons, icon and title.
    expect("Valid values are \"T\" and \"H\"");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.remarksField);
    // Select all so that the typed letter replaces the refused x instead of being added to it.
    form.remarksField.selectAll();
    form.typeText("t");
    enter(form);
    EXPECT_EQ(form.remarksField.text(), "T");
    EXPECT_EQ(form.remarkDateLabel.caption, "Termination Date");
    EXPECT_TRUE(form.remarkDateField.isVisible());
    // The remark date reverts to six characters for mmddyy entry, even though it opens at ten.
    EXPECT_EQ(form.remarkDateField.maxLength, 6);
    EXPECT_EQ(form.activeControl(), &form.remarkDateField);
}

TEST_F(FieldEntry, BlankRemarksGoToCommitInAddMode) {
    auto& form = addingNewMember();
    form.remarksField.setFocus();
    enter(form);
    // In ADD mode the add button carries the Commit caption, so a blank remark leads straight to
    // saving. The label is set to a single space and the date field is hidden.
    EXPECT_EQ(form.activeControl(), &form.addButton);
    EXPECT_EQ(form.remarkDateLabel.caption, " ");
    EXPECT_FALSE(form.remarkDateField.isVisible());
}

TEST_F(FieldEntry, RemarkDateIsExpandedAndLeadsToCommit) {
    auto& form = addingNewMember();
    form.remarksField.setFocus();
    form.typeText("h");
    enter(form);
    form.typeText("063005");
    enter(form);
    EXPECT_EQ(form.remarkDateField.text(), "06/30/2005");
    EXPECT_EQ(form.activeControl(), &form.addButton);
}

}  // namespace
}  // namespace tav::update
