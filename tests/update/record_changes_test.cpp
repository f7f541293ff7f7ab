/*
 * Walks the file-update screen through Add, Update and Delete as a clerk would, mostly by typing a
 * value and pressing Enter in each field in turn, then reads the stored rows back through table().
 * Expected message boxes are queued with expect before the action that raises them and checked
 * with ui.verifyDone, so their order is part of each test. Besides the stored columns, tests check
 * the totals the screen refreshes after a change, the mode it returns to and where focus lands.
 * Two tests install a SQL trigger that aborts the write, so the screen must report the error and
 * keep the table unchanged.
 */
#include <gtest/gtest.h>

#include "update/file_update.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::key::Return;
using Mode = FileUpdateScreen::Mode;
using store::Value;

class RecordChanges : public testing::UpdateFixture {
  protected:
    // Returns the first row whose number and loan type match, or an empty vector, which tests
    // check with empty() before indexing into it.
    std::vector<Value> rowOf(const std::string& korno, const std::string& loantype) {
        for (auto& row : table())
            if (row[0] == Value(korno) && row[4] == Value(loantype)) return row;
        return {};
    }

    // Add, a new member's number, Yes, and every field typed by keyboard up to Commit.
    void typeNewLoan(FileUpdateScreen& form, const std::string& korno, const std::string& surname,
                     const std::string& remark = "", const std::string& remarkDate = "") {
        // startNewMember leaves the form in Add on a new number. The eight values then follow the
        // order in which Enter moves through the fields: surname, two name fields, loan type, the
        // grant date as six digits, then three amounts, as the stored columns checked below show.
        startNewMember(form, korno);
        for (const std::string& typed :
             {surname, std::string("ana"), std::string("b"), std::string("s"), std::string("031504"),
              std::string("9000"), std::string("0"), std::string("1000.5")}) {
            form.typeText(typed);
            enter(form);
        }
        // The remarks field always gets an Enter; only a non-empty remark opens the remark date
        // field, so a date is typed only in that case.
        form.typeText(remark);
        enter(form);
        if (!remark.empty()) {
            form.typeText(remarkDate);
            enter(form);
        }
    }
};

// Lower-case entry is stored in upper case, the date typed as 031504 is stored as 03/15/04, and no
// remark leaves column 9 empty. The totals are recomputed after the add and count the new member.
TEST_F(RecordChanges, AddOfANewMemberStoresEveryFieldAndRefreshesTheTotals) {
    auto& form = openSample();
    typeNewLoan(form, "1111111117", "o'brien");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Record has been added.");
    expect("Add another?", Answer::No, Buttons::YesNo, Icon::None, "Commit Confirm");
    enter(form);
    ui.verifyDone();
    const auto row = rowOf("1111111117", "S");
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[1], Value("O'BRIEN"));
    EXPECT_EQ(row[2], Value("ANA"));
    EXPECT_EQ(row[3], Value("B"));
    EXPECT_EQ(row[5], Value("03/15/04"));
    EXPECT_EQ(row[6].asDouble(), 9000);
    EXPECT_EQ(row[8].asDouble(), 1000.5);
    EXPECT_EQ(row[9], Value(""));
    EXPECT_EQ(form.totalEmployeesField.text(), "7");
    EXPECT_EQ(form.totalPaidField.text(), "5,251.00");
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.activeControl(), &form.findButton);

    // Found again by its number, the apostrophe unchanged.
    search(form, "1111111117");
    EXPECT_EQ(form.surnameField.text(), "O'BRIEN");
    // session.loanRec keeps the surname padded with spaces to fifteen characters.
    EXPECT_EQ(session.loanRec.surname, "O'BRIEN        ");
}

// Yes to Add another keeps Add mode with Commit on the button and empties the fields; the remark h
// and date 063005 are stored as H and 06/30/05.
TEST_F(RecordChanges, AddAnotherYesStartsANewAdd) {
    auto& form = openSample();
    typeNewLoan(form, "1111111117", "cruz", "h", "063005");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Record has been added.");
    expect("Add another?", Answer::Yes, Buttons::YesNo, Icon::None, "Commit Confirm");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::Add);
    EXPECT_EQ(form.addButton.caption, "Commit");
    EXPECT_EQ(form.surnameField.text(), "");
    const auto row = rowOf("1111111117", "S");
    EXPECT_EQ(row[9], Value("H"));
    EXPECT_EQ(row[10], Value("06/30/05"));
}

// 0000000013 already has an S loan. Typing s for it is accepted field by field and refused only at
// commit as Record already exist., though the new date differs. The table stays as it was and the
// form stays in Add.
TEST_F(RecordChanges, SameMemberAndLoanTypeIsADuplicateWhateverTheDate) {
    auto& form = openSample();
    const auto before = table();
    form.click(form.addButton);
    form.typeText("0000000013");
    expect("1 loan record(s) exist.\rDo you want to add another loan record?", Answer::Yes, Buttons::YesNo,
           Icon::None, "Add Confirmation");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.loanTypeField);
    EXPECT_EQ(form.korNumberField.text(), "00-0000001-3");
    form.typeText("s");
    enter(form);
    form.typeText("010120");
    enter(form);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Record already exist.", Answer::OK, Buttons::OK, Icon::None, "Record Add");
    form.click(form.addButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(form.mode(), Mode::Add);
}

// Each press of Commit meets one refusal in the order the screen checks. A No to the confirmation
// returns focus to the number; then come a blank date, a malformed date, a blank remark date, an
// impossible remark date, a wrong check digit and a blank loan type. Fields are set directly
// between presses so that each check passes and the next one is reached.
TEST_F(RecordChanges, CommitRefusalsLeaveTheEntry) {
    auto& form = openSample();
    const auto before = table();
    startNewMember(form, "1111111117");
    form.loanTypeField.setFocus();
    form.typeText("s");

    expect("Are the details correct?", Answer::No, Buttons::YesNo, Icon::None, "Add Confirmation");
    form.addButton.press();
    EXPECT_EQ(form.activeControl(), &form.korNumberField);

    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Date granted should never be blank.", Answer::OK, Buttons::OK, Icon::Exclamation, "Date Granted");
    form.addButton.press();
    EXPECT_EQ(form.activeControl(), &form.loanDateField);

    // Four digits are too few for a date, so this one is refused as an invalid loan date.
    form.typeText("0315");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Invalid loan date.", Answer::OK, Buttons::OK, Icon::Exclamation, "Date Granted");
    form.addButton.press();

    form.loanDateField.setText("03/15/2004");
    form.remarksField.setText("H");
    // Setting the caption and showing the field by hand puts the form in the state a remark of H
    // leaves it in, so the remark date check applies and the caption becomes the box title.
    form.remarkDateLabel.caption = "Hire Date";
    form.remarkDateField.visible = true;
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Hire/Termination date should never be blank.", Answer::OK, Buttons::OK, Icon::Exclamation,
           "Hire Date");
    form.addButton.press();
    EXPECT_EQ(form.activeControl(), &form.remarkDateField);

    // 063105 names a 31st of June, so this date is refused with two boxes in a row.
    form.remarkDateField.setText("063105");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Error on date.");
    expect("Invalid Hire/Termination date.");
    form.addButton.press();

    form.remarkDateField.setText("063005");
    // 12-3456789-0 has a wrong check digit, as the parameterised Enter cases show for 1234567890.
    form.korNumberField.setText("12-3456789-0");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Invalid kor number.", Answer::OK, Buttons::OK, Icon::Critical, "KORVANE");
    form.addButton.press();

    form.korNumberField.setText("11-1111111-7");
    form.loanTypeField.setText("");
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Loan type should not be blank.", Answer::OK, Buttons::OK, Icon::None, "KORVANE");
    form.addButton.press();
    ui.verifyDone();
    // None of the refused commits wrote a row.
    EXPECT_EQ(table(), before);
}

// Update opens on the penalty with its current 10.00 selected, so typing replaces it; 1250 shows
// as 1,250.00 after Enter.
TEST_F(RecordChanges, UpdateWritesPenaltyPaymentAndRemarkByKeyboard) {
    auto& form = openSample();
    form.click(form.updateButton);
    EXPECT_EQ(form.mode(), Mode::Update);
    form.typeText("0000000013");
    enter(form);
    ASSERT_EQ(form.activeControl(), &form.penaltyField);
    EXPECT_EQ(form.penaltyField.selLength(), 5) << "10.00 selected";
    form.typeText("1250");
    enter(form);
    EXPECT_EQ(form.penaltyField.text(), "1,250.00");
    form.typeText("1000.5");
    enter(form);
    form.typeText("t");
    enter(form);
    // Remark t and date 063005 are stored as T and 06/30/2005, a four-digit year where Add stored
    // 06/30/05.
    form.typeText("063005");
    enter(form);
    ASSERT_EQ(form.activeControl(), &form.updateButton);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Update Confirm");
    expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
    enter(form);
    ui.verifyDone();
    const auto row = rowOf("0000000013", "S");
    EXPECT_EQ(row[7].asDouble(), 1250);
    EXPECT_EQ(row[8].asDouble(), 1000.5);
    EXPECT_EQ(row[9], Value("T"));
    EXPECT_EQ(row[10], Value("06/30/2005"));
    EXPECT_EQ(form.mode(), Mode::None);
    // session.totPenalty holds cents, so the 1,275.00 shown is 127500.
    EXPECT_EQ(form.totalPenaltyField.text(), "1,275.00");
    EXPECT_EQ(form.totalPaidField.text(), "4,651.00");
    EXPECT_EQ(session.totPenalty.cents(), 127500);
}

// Answering No to the confirmation writes nothing and sends focus back to the number.
TEST_F(RecordChanges, UpdateAnswersNoChangeNothing) {
    auto& form = openSample();
    const auto before = table();
    form.click(form.updateButton);
    form.typeText("0000000013");
    enter(form);
    form.typeText("5");
    enter(form);
    expect("Are the details correct?", Answer::No, Buttons::YesNo, Icon::None, "Update Confirm");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(form.activeControl(), &form.korNumberField);
}

TEST_F(RecordChanges, AFailedUpdateShowsItsMessageAndLeavesTheTableAsItWas) {
    addRows(sampleRows());
    // The trigger makes any UPDATE on the table abort with this text. The screen must show the
    // text after its own prefix, keep the old totals and stay in Update.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON tavtrndat BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    const auto before = table();
    auto& form = open();
    form.click(form.updateButton);
    form.typeText("1234567897");
    enter(form);
    form.typeText("40");
    enter(form);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Update Confirm");
    expect("Invalid process, step: disk is full");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(form.totalPenaltyField.text(), "35.00");
    EXPECT_EQ(form.mode(), Mode::Update) << "the entry stays for another try";
}

TEST_F(RecordChanges, AFailedDeleteShowsItsMessageAndLeavesTheTableAsItWas) {
    addRows(sampleRows());
    // The delete path reports the same abort in a Critical box titled Error, with a different
    // prefix.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON tavtrndat BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    const auto before = table();
    auto& form = open();
    form.click(form.deleteButton);
    form.typeText("0000000013");
    enter(form);
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("1811 step: disk is full", Answer::OK, Buttons::OK, Icon::Critical, "Error");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
}

// A Delete search for an unknown member leaves no row shown, so the later Update click is refused
// at once with this message, trailing space included.
TEST_F(RecordChanges, UpdateWithNoRowShownSaysSo) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("1111111117");
    expect("Record not found.");
    enter(form);
    ui.verifyDone();
    expect("Cannot update none existent file. ");
    form.click(form.updateButton);
    ui.verifyDone();
}

// Delete of a one-row member moves focus to Delete with Next disabled; afterwards the totals are
// recomputed from the five rows left.
TEST_F(RecordChanges, DeleteByKeyboardRemovesTheRowShown) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("0000000013");
    enter(form);
    ASSERT_EQ(form.activeControl(), &form.deleteButton);
    EXPECT_FALSE(form.nextButton.enabled);
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    expect("Delete another record?", Answer::No, Buttons::YesNo, Icon::None, "Delete");
    enter(form);
    ui.verifyDone();
    EXPECT_TRUE(rowOf("0000000013", "S").empty());
    EXPECT_EQ(table().size(), 5u);
    EXPECT_EQ(form.totalEmployeesField.text(), "5");
    EXPECT_EQ(form.totalPenaltyField.text(), "25.00");
    EXPECT_EQ(form.mode(), Mode::None);
}

// Next pages to the member's further rows in DELETE too.
TEST_F(RecordChanges, DeleteReachesTheMembersSecondRowThroughNext) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("0000000026");
    enter(form);
    EXPECT_TRUE(form.nextButton.isVisible());
    ASSERT_TRUE(form.nextButton.isEnabled());
    EXPECT_FALSE(form.previousButton.isEnabled());
    form.click(form.nextButton);
    EXPECT_EQ(form.loanTypeField.text(), "H");
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    // Yes to Delete another keeps Delete mode and returns focus to the number, and only the H row
    // is gone.
    expect("Delete another record?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete");
    form.click(form.deleteButton);
    ui.verifyDone();
    EXPECT_TRUE(rowOf("0000000026", "H").empty());
    EXPECT_FALSE(rowOf("0000000026", "S").empty());
    EXPECT_EQ(form.mode(), Mode::Delete);
    EXPECT_EQ(form.activeControl(), &form.korNumberField);
}

// Next follows the member shown, not the screen's first search: a member with one row shown
// first leaves Next disabled, and a member with two rows typed next must enable it again.
TEST_F(RecordChanges, DeleteEnablesNextForATwoRowMemberAfterAOneRowMember) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("0000000013");
    enter(form);
    ASSERT_FALSE(form.nextButton.isEnabled());
    // Clicking the field and selecting all lets the new number replace the shown one, so Enter
    // runs a fresh search for that member.
    form.click(form.korNumberField);
    form.korNumberField.selectAll();
    form.typeText("0000000026");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.loanTypeField.text(), "S");
    ASSERT_TRUE(form.nextButton.isEnabled());
    EXPECT_FALSE(form.previousButton.isEnabled());
    form.click(form.nextButton);
    EXPECT_EQ(form.loanTypeField.text(), "H");
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    expect("Delete another record?", Answer::No, Buttons::YesNo, Icon::None, "Delete");
    form.click(form.deleteButton);
    ui.verifyDone();
    EXPECT_TRUE(rowOf("0000000026", "H").empty());
    EXPECT_FALSE(rowOf("0000000026", "S").empty());
    EXPECT_FALSE(rowOf("0000000013", "S").empty());
}

// With a single row in the table there is no Delete another question: after the last delete only
// the confirmation and the done box show, and every total falls to zero.
TEST_F(RecordChanges, DeletingTheLastRowAsksNothingMore) {
    addRows({{"0000000013", "REYES", "S", "02/02/02", 12000, 10, 600}});
    auto& form = open();
    form.click(form.deleteButton);
    form.typeText("13");
    enter(form);
    EXPECT_EQ(form.korNumberField.text(), "00-0000001-3");
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    enter(form);
    ui.verifyDone();
    EXPECT_TRUE(table().empty());
    EXPECT_EQ(form.totalEmployeesField.text(), "0");
    EXPECT_EQ(form.totalPenaltyField.text(), "0.00");
    EXPECT_EQ(form.totalDueField.text(), "0.00");
}

// The row is removed outside the screen between search and confirm, so the only box expected is
// the not-found question, and No leaves every mode.
TEST_F(RecordChanges, DeleteOfARowChangedMeanwhileAsksForAnother) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("0000000013");
    enter(form);
    exec("DELETE FROM tavtrndat WHERE korno = '0000000013'");
    expect("Record not found.\rDo you want to delete another?", Answer::No, Buttons::YesNo, Icon::None,
           "Delete");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::None);
}

}  // namespace
}  // namespace tav::update
