/*
 * Tests the file update screen as a whole. The checks cover what it shows on opening, which mode
 * follows each button and key, how the buttons are laid out in each mode, paging through a
 * member's rows, and closing. Each test loads rows into the fixture's table, opens the screen, and
 * acts on it through click, pressKey and search. It then checks the controls, the mode and the
 * shared session totals. StateTable runs one sequence of actions per case and compares the mode
 * with the Exit and Add captions that change along with it. Expected message boxes are queued with
 * expect before the action that raises them.
 */
#include "update/file_update.h"

#include <gtest/gtest.h>

#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Up;
using Mode = FileUpdateScreen::Mode;

class FileUpdate : public testing::UpdateFixture {};

TEST_F(FileUpdate, EmptyTableSaysSoAndOffersNoUpdateOrDelete) {
    // The message appears while the screen opens, so it must be queued before open.
    expect("Database has no records (empty).");
    auto& form = open();
    ui.verifyDone();
    EXPECT_EQ(form.totalEmployeesField.text(), "0");
    EXPECT_EQ(form.totalPenaltyField.text(), "0.00");
    EXPECT_EQ(form.totalPaidField.text(), "0.00");
    EXPECT_EQ(form.totalDueField.text(), "0.00");
    EXPECT_FALSE(form.updateButton.enabled);
    EXPECT_FALSE(form.deleteButton.enabled);
    EXPECT_EQ(form.mode(), Mode::None);
}

TEST_F(FileUpdate, SummaryShowsTheTotalsOfTheTableWithTheirMasks) {
    addRows(sampleRows());
    auto& form = open();
    EXPECT_EQ(form.totalEmployeesField.text(), "6");
    // The total due is penalty plus paid: 35.00 + 4,250.50 = 4,285.50. session.grandTotal holds
    // the same amount in cents, 428550.
    EXPECT_EQ(form.totalPenaltyField.text(), "35.00");
    EXPECT_EQ(form.totalPaidField.text(), "4,250.50");
    EXPECT_EQ(form.totalDueField.text(), "4,285.50");
    EXPECT_EQ(session.totEECount, 6);
    EXPECT_EQ(session.totEECountText, "6");
    EXPECT_EQ(session.grandTotal.cents(), 428550);
}

TEST_F(FileUpdate, LargeTotalsAreGrouped) {
    // Of 1500 rows, only the first has a paid amount, so the count is grouped as 1,500 and the due
    // equals that one payment.
    std::vector<Row> rows(1500, Row{"1234567897", "A", "S", "01/01/01", 0, 0, 0});
    rows[0].paid = 2500.5;
    addRows(rows);
    auto& form = open();
    EXPECT_EQ(form.totalEmployeesField.text(), "1,500");
    EXPECT_EQ(form.totalDueField.text(), "2,500.50");
}

TEST_F(FileUpdate, InitialPropertiesFollowTheControlTable) {
    addRows(sampleRows());
    auto& form = open();
    struct Field {
        forms::TextBox& box;
        int maxLength;
        bool enabled;
        bool locked;
        int tabIndex;
    };
    // On opening, the names, loan type, loan date and loan amount are disabled and locked.
    // Penalty, paid, remarks and remark date stay enabled. The tab indexes do not follow the order
    // listed here.
    const Field fields[] = {
        {form.korNumberField, 10, true, false, 1},  {form.surnameField, 15, false, true, 2},
        {form.givenNameField, 15, false, true, 3},  {form.middleInitialField, 2, false, true, 8},
        {form.loanTypeField, 1, false, true, 4},    {form.loanDateField, 6, false, true, 10},
        {form.loanAmountField, 9, false, true, 5},  {form.penaltyField, 9, true, false, 6},
        {form.amountPaidField, 9, true, false, 7},  {form.remarksField, 20, true, false, 9},
        {form.remarkDateField, 10, true, false, 11}};
    for (const Field& f : fields) {
        EXPECT_EQ(f.box.maxLength, f.maxLength) << f.box.name();
        EXPECT_EQ(f.box.enabled, f.enabled) << f.box.name();
        EXPECT_EQ(f.box.locked, f.locked) << f.box.name();
        EXPECT_EQ(f.box.tabIndex, f.tabIndex) << f.box.name();
    }
    EXPECT_FALSE(form.remarkDateField.visible);
    EXPECT_FALSE(form.fieldsFrame.enabled);
    EXPECT_FALSE(form.summaryFrame.enabled);
    EXPECT_EQ(form.penaltyField.text(), "0.00");
    // This is the opening position of the add button, 1200. After Find and Back it sits at 1320,
    // so the layout after Back is not the same as the layout on opening.
    EXPECT_EQ(form.addButton.geometry.left, 1200);
    EXPECT_EQ(form.exitButton.geometry.left, 8520);
    EXPECT_FALSE(form.nextButton.visible);
    EXPECT_EQ(form.screenTitle.caption, "FILE UPDATE");
}

TEST_F(FileUpdate, FindThenBackGivesThePlainLayout) {
    addRows(sampleRows());
    auto& form = open();
    // Find switches to Search: Exit becomes Back, Next is shown, the buttons shift to make room,
    // Add is disabled and the number field takes the focus.
    form.click(form.findButton);
    EXPECT_EQ(form.mode(), Mode::Search);
    EXPECT_EQ(form.exitButton.caption, "&Back");
    EXPECT_TRUE(form.nextButton.visible);
    EXPECT_EQ(form.nextButton.geometry.left, 600);
    EXPECT_EQ(form.addButton.geometry.left, 3360);
    EXPECT_FALSE(form.addButton.enabled);
    EXPECT_EQ(form.activeControl(), &form.korNumberField);
    form.click(form.exitButton);
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.exitButton.caption, "&Exit");
    EXPECT_FALSE(form.nextButton.visible);
    EXPECT_FALSE(form.previousButton.visible);
    const int plain[] = {1320, 3150, 4980, 6810, 8520};
    const forms::Button* buttons[] = {&form.addButton, &form.updateButton, &form.deleteButton,
                                      &form.findButton, &form.exitButton};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->geometry.left, plain[i]) << buttons[i]->name();
}

TEST_F(FileUpdate, NextWalksTheMembersRowsAndStopsAtTheEnd) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    // The search loads the first of the member's three rows and leaves the focus on Find.
    EXPECT_EQ(session.korLoanCount, 3);
    EXPECT_EQ(form.loanTypeField.text(), "S");
    EXPECT_EQ(form.activeControl(), &form.findButton);
    form.click(form.nextButton);
    EXPECT_EQ(form.loanTypeField.text(), "H");
    EXPECT_EQ(form.surnameField.text(), "SANTOS         ") << "the fixed width of LoanRec";
    EXPECT_EQ(form.penaltyField.text(), "25.00");
    EXPECT_EQ(form.loanAmountField.text(), "20,000.00");
    form.click(form.nextButton);
    EXPECT_EQ(form.loanTypeField.text(), "C");
    EXPECT_EQ(form.remarksField.text(), "T");
    EXPECT_EQ(form.remarkDateLabel.caption, "Termination Date");
    EXPECT_TRUE(form.remarkDateField.isVisible());
    EXPECT_EQ(form.remarkDateField.text(), "06/30/2006");
    // Next on the last row shows this message and disables Next without moving. The first Previous
    // after that re-enables Next but still shows C, and only the one after it steps back to H.
    expect("Already at the end of the file !!!");
    form.click(form.nextButton);
    ui.verifyDone();
    EXPECT_FALSE(form.nextButton.enabled);
    EXPECT_EQ(form.loanTypeField.text(), "C") << "the third row stays";
    form.click(form.previousButton);
    EXPECT_TRUE(form.nextButton.enabled);
    EXPECT_EQ(form.loanTypeField.text(), "C");
    form.click(form.previousButton);
    EXPECT_EQ(form.loanTypeField.text(), "H");
    // The H row has no remark, so the remark date is hidden again.
    EXPECT_FALSE(form.remarkDateField.isVisible());
    form.click(form.previousButton);
    // The third Previous has already reached the first row, S, so this fourth press raises the
    // message and disables Previous.
    expect("Already at the beginning of the file!!!");
    form.click(form.previousButton);
    ui.verifyDone();
    EXPECT_FALSE(form.previousButton.enabled);
}

TEST_F(FileUpdate, DownAndUpInTheNumberFieldPageWhenTheButtonsCanBeClicked) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    form.korNumberField.setFocus();
    form.pressKey(Down);
    EXPECT_EQ(form.loanTypeField.text(), "H");
    // A row loaded by Down has an expanded date, so the loan date field is widened to ten
    // characters.
    EXPECT_EQ(form.loanDateField.maxLength, 10);
    form.pressKey(Up);
    EXPECT_EQ(form.loanTypeField.text(), "S");
    form.click(form.exitButton);
    form.korNumberField.setFocus();
    // After Back, Next is hidden, so Down pages nothing and the cleared loan type stays empty.
    form.pressKey(Down);
    EXPECT_EQ(form.loanTypeField.text(), "") << "Next hidden after Back: nothing";
}

TEST_F(FileUpdate, ExitClosesTheScreen) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.exitButton);
    EXPECT_FALSE(form.isLoaded());
}

// Esc in the number field performs the exit button's action for its caption, then closes.
TEST_F(FileUpdate, EscInTheNumberFieldClosesFromEveryMode) {
    addRows(sampleRows());
    for (const char* start : {"none", "search", "add", "update", "delete"}) {
        auto& form = open();
        const std::string s = start;
        if (s == "search") form.click(form.findButton);
        if (s == "add") form.click(form.addButton);
        if (s == "update") form.click(form.updateButton);
        if (s == "delete") form.click(form.deleteButton);
        // The frame is enabled by hand so that the number field can take the focus in every mode,
        // including those that leave the frame disabled.
        form.fieldsFrame.enabled = true;
        form.korNumberField.setFocus();
        form.pressKey(Escape);
        EXPECT_FALSE(form.isLoaded()) << start;
        EXPECT_EQ(form.mode(), Mode::None) << start;
    }
    // The table still holds six rows, so closing from the add, update or delete mode wrote and
    // deleted nothing.
    EXPECT_EQ(table().size(), 6u);
}

TEST_F(FileUpdate, EscInTheLoanDateClosesTheScreen) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.addButton);
    form.loanDateField.setFocus();
    form.pressKey(Escape);
    EXPECT_FALSE(form.isLoaded());
}

struct Transition {
    const char* name;
    std::function<void(FileUpdateScreen&)> go;
    Mode mode;
    const char* exitCaption;
    const char* addCaption;
};

// gtest uses this overload to print each case by its name instead of by its bytes, which include a
// std::function.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class StateTable : public testing::UpdateFixture, public ::testing::WithParamInterface<Transition> {};

TEST_P(StateTable, SetsTheModeWithItsCaptions) {
    addRows(sampleRows());
    auto& form = open();
    GetParam().go(form);
    EXPECT_EQ(form.mode(), GetParam().mode);
    EXPECT_EQ(form.exitButton.caption, GetParam().exitCaption);
    EXPECT_EQ(form.addButton.caption, GetParam().addCaption);
}

// Add gives the captions Cancel and Commit, while Update and Delete give Back. From Update, Find,
// Delete and Add switch modes directly. Clicking Update again with a blank number stays in Update.
// Return on a number with no mode enters Search but keeps the Exit caption, unlike Find.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTable,
    ::testing::Values(
        Transition{"load", [](FileUpdateScreen&) {}, Mode::None, "&Exit", "&Add"},
        Transition{"find", [](FileUpdateScreen& f) { f.click(f.findButton); }, Mode::Search, "&Back", "&Add"},
        Transition{"add", [](FileUpdateScreen& f) { f.click(f.addButton); }, Mode::Add, "Cancel", "Commit"},
        Transition{"add, cancel",
                   [](FileUpdateScreen& f) {
                       f.click(f.addButton);
                       f.click(f.exitButton);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"update", [](FileUpdateScreen& f) { f.click(f.updateButton); }, Mode::Update, "&Back",
                   "&Add"},
        Transition{"update, back",
                   [](FileUpdateScreen& f) {
                       f.click(f.updateButton);
                       f.click(f.exitButton);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"update, find",
                   [](FileUpdateScreen& f) {
                       f.click(f.updateButton);
                       f.click(f.findButton);
                   },
                   Mode::Search, "&Back", "&Add"},
        Transition{"update, delete",
                   [](FileUpdateScreen& f) {
                       f.click(f.updateButton);
                       f.click(f.deleteButton);
                   },
                   Mode::Delete, "&Back", "&Add"},
        Transition{"update, add",
                   [](FileUpdateScreen& f) {
                       f.click(f.updateButton);
                       f.click(f.addButton);
                   },
                   Mode::Add, "Cancel", "Commit"},
        Transition{"update, blank number, update",
                   [](FileUpdateScreen& f) {
                       f.click(f.updateButton);
                       f.click(f.updateButton);
                   },
                   Mode::Update, "&Back", "&Add"},
        Transition{"delete", [](FileUpdateScreen& f) { f.click(f.deleteButton); }, Mode::Delete, "&Back",
                   "&Add"},
        Transition{"delete, back",
                   [](FileUpdateScreen& f) {
                       f.click(f.deleteButton);
                       f.click(f.exitButton);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"delete, find",
                   [](FileUpdateScreen& f) {
                       f.click(f.deleteButton);
                       f.click(f.findButton);
                   },
                   Mode::Search, "&Back", "&Add"},
        Transition{"number entered with no mode",
                   [](FileUpdateScreen& f) {
                       f.fieldsFrame.enabled = true;
                       f.korNumberField.setFocus();
                       f.typeText("1234567897");
                       f.pressKey(Return);
                   },
                   Mode::Search, "&Exit", "&Add"}));

TEST_F(FileUpdate, CancelDuringAnAddWritesNothing) {
    addRows(sampleRows());
    const auto before = table();
    auto& form = open();
    form.click(form.addButton);
    // Return on a number the table lacks asks whether to add it. Answer::Yes takes the add path,
    // so the typed text goes into the new record before the cancel.
    expect("Record not found.\rDo you want to add this record?", Answer::Yes, forms::Buttons::YesNo,
           forms::Icon::None, "Add Confirmation");
    form.korNumberField.setText("1111111117");
    form.pressKey(Return);
    form.typeText("NEW");
    // In ADD mode the exit button acts as Cancel. It returns to None, restores the captions,
    // re-enables Find and clears the fields, while the table still matches the snapshot taken
    // before opening.
    form.click(form.exitButton);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.addButton.caption, "&Add");
    EXPECT_TRUE(form.findButton.enabled);
    EXPECT_EQ(form.surnameField.text(), "");
    EXPECT_EQ(table(), before);
}

}  // namespace
}  // namespace tav::update
