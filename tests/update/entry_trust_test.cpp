#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/file_update.h"
#include "update/update_fixture.h"

// What File Update takes in is what the rest of the month can use: the member on screen is the
// member changed, amounts fit the diskette file, dates are checked however a field is left, and a
// second loan starts from empty fields.
namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::key::Return;
using forms::key::Tab;
using Mode = FileUpdateScreen::Mode;
using store::Value;

class EntryTrust : public testing::UpdateFixture {
  protected:
    // Every row of a member, as (loan type, penalty, amount paid, dateremark).
    std::vector<std::vector<Value>> rowsOf(const std::string& korno) {
        std::vector<std::vector<Value>> rows;
        for (auto& row : table())
            if (row[0] == Value(korno)) rows.push_back({row[4], row[7], row[8], row[10]});
        return rows;
    }

    void expectYes(const std::string& text, const std::string& title) {
        expect(text, Answer::Yes, Buttons::YesNo, Icon::None, title);
    }

    // Add with a new member's number: the focus is on the surname.
    FileUpdateScreen& addingNewMember() {
        auto& form = openSample();
        startNewMember(form, "1111111117");
        ui.verifyDone();
        return form;
    }

    // UPDATE with `korno` entered: the member's first row is shown, the focus on the penalty.
    FileUpdateScreen& updating(const std::string& korno) {
        auto& form = openSample();
        form.click(form.updateButton);
        form.typeText(korno);
        enter(form);
        EXPECT_EQ(form.activeControl(), &form.penaltyField);
        return form;
    }
};

// ---- amounts ----------------------------------------------------------------------------------

struct LimitCase {
    enum Field { Loan, Penalty, Paid } field;
    const char* typed;
    const char* shown;
    const char* refusal;  // nullptr: taken
};

class AmountLimit : public EntryTrust, public ::testing::WithParamInterface<LimitCase> {};

// Each limit at the boundary and one cent over, the amount taken to the cent first.
TEST_P(AmountLimit, IsCheckedAsItWillBeStoredWhenTheFieldIsLeft) {
    const LimitCase& c = GetParam();
    auto& form = addingNewMember();
    forms::TextBox* boxes[] = {&form.loanAmountField, &form.penaltyField, &form.amountPaidField};
    forms::TextBox& box = *boxes[c.field];
    box.setFocus();
    form.typeText(c.typed);
    if (c.refusal != nullptr) expect(c.refusal);
    form.pressKey(Tab);
    ui.verifyDone();
    EXPECT_EQ(box.text(), c.shown);
    EXPECT_EQ(form.activeControl() == &box, c.refusal != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, AmountLimit,
    ::testing::Values(LimitCase{LimitCase::Loan, "999999.49", "999,999.49", nullptr},
                      LimitCase{LimitCase::Loan, "999999.5", "999,999.50", "Please check amount."},
                      LimitCase{LimitCase::Loan, "0", "0.00", nullptr},
                      LimitCase{LimitCase::Loan, "-0.01", "-0.01", "Loan amount cannot be negative."},
                      LimitCase{LimitCase::Loan, "-1e20", "-100,000,000,000,000,000,000.00",
                                "Loan amount cannot be negative."},
                      LimitCase{LimitCase::Penalty, "99999.99", "99,999.99", nullptr},
                      LimitCase{LimitCase::Penalty, "99999.994", "99,999.99", nullptr},
                      LimitCase{LimitCase::Penalty, "99999.995", "100,000.00", "Please check amount."},
                      LimitCase{LimitCase::Penalty, "100000.00", "100,000.00", "Please check amount."},
                      LimitCase{LimitCase::Penalty, "0", "0.00", nullptr},
                      LimitCase{LimitCase::Penalty, "-0.01", "-0.01", "Penalty amount cannot be negative."},
                      LimitCase{LimitCase::Paid, "99999.99", "99,999.99", nullptr},
                      LimitCase{LimitCase::Paid, "100000.00", "100,000.00", "Please check amount."},
                      LimitCase{LimitCase::Paid, "-99999.99", "-99,999.99", nullptr},
                      LimitCase{LimitCase::Paid, "-100000", "-100,000.00", "Please check amount."}));

// An amount that never passed through its field (put there while another field had the focus)
// is refused at Commit and at Update all the same, and nothing is written.
TEST_F(EntryTrust, CommitRefusesAnAmountTheFileCannotHold) {
    auto& form = addingNewMember();
    for (const char* typed : {"cruz", "ana", "b", "s", "031504"}) {
        form.typeText(typed);
        enter(form);
    }
    form.penaltyField.setText("-5");
    const auto before = table();
    expectYes("Are the details correct?", "Add Confirmation");
    expect("Penalty amount cannot be negative.");
    form.click(form.addButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(form.activeControl(), &form.penaltyField);
}

TEST_F(EntryTrust, UpdateRefusesAnAmountTheFileCannotHold) {
    auto& form = updating("0000000013");
    form.amountPaidField.setText("100000");
    const auto before = table();
    expect("Please check amount.");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(form.activeControl(), &form.amountPaidField);
}

// ---- the member on screen -----------------------------------------------------------------------

class EditedNumber : public EntryTrust, public ::testing::WithParamInterface<const char*> {};

// The clerk found SANTOS, then typed REYES's number without Enter and pressed Update: REYES is
// found and shown first and nothing is written; the next Update writes REYES's row only.
TEST_P(EditedNumber, UpdateFindsTheTypedMemberFirstAndWritesOnlyHim) {
    auto& form = updating("1234567897");
    const auto santos = rowsOf("1234567897");
    form.korNumberField.setFocus();
    form.typeText(GetParam());
    form.penaltyField.setFocus();
    form.typeText("77");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(form.korNumberField.text(), "00-0000001-3");
    EXPECT_EQ(form.surnameField.text(), "REYES");
    EXPECT_EQ(form.penaltyField.text(), "10.00");
    EXPECT_EQ(form.activeControl(), &form.penaltyField);
    EXPECT_EQ(rowsOf("0000000013"), (std::vector<std::vector<Value>>{{"S", 10.0, 600.0, nullptr}}));

    form.typeText("77");
    expectYes("Are the details correct?", "Update Confirm");
    expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(rowsOf("0000000013"), (std::vector<std::vector<Value>>{{"S", 77.0, 600.0, ""}}));
    EXPECT_EQ(rowsOf("1234567897"), santos);
}

INSTANTIATE_TEST_SUITE_P(AsTyped, EditedNumber, ::testing::Values("0000000013", "000000013", "13"));

TEST_F(EntryTrust, DeleteFindsTheTypedMemberFirstAndDeletesOnlyHisRow) {
    auto& form = openSample();
    form.click(form.deleteButton);
    form.typeText("1234567897");
    enter(form);
    EXPECT_EQ(form.activeControl(), &form.deleteButton);
    form.korNumberField.setFocus();
    form.typeText("0000000013");
    form.click(form.deleteButton);
    ui.verifyDone();
    EXPECT_EQ(form.surnameField.text(), "REYES");
    EXPECT_EQ(table().size(), 6u);

    expectYes("Are you sure?", "Delete Confirm");
    expect("Record is now deleted !!!");
    expect("Delete another record?", Answer::No, Buttons::YesNo, Icon::None, "Delete");
    form.click(form.deleteButton);
    ui.verifyDone();
    EXPECT_TRUE(rowsOf("0000000013").empty());
    EXPECT_EQ(rowsOf("1234567897").size(), 3u);
}

// A number that is not a member's stops there with the search's own message.
TEST_F(EntryTrust, UpdateWithATypedNumberOfNoMemberWritesNothing) {
    auto& form = updating("1234567897");
    const auto before = table();
    form.korNumberField.setFocus();
    form.typeText("1234567890");
    expect("Invalid KOR number entered.", Answer::OK, Buttons::OK, Icon::Critical, "Error");
    form.click(form.updateButton);
    ui.verifyDone();
    form.korNumberField.setFocus();
    form.typeText("1111111117");
    expect("Record not found.");
    form.click(form.updateButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
}

// ---- dates ------------------------------------------------------------------------------------

struct LoanDateCase {
    const char* typed;
    const char* stored;  // nullptr: refused
};

class TabLeftLoanDate : public EntryTrust, public ::testing::WithParamInterface<LoanDateCase> {};

// The loan date left with Tab gets at Commit the checks Enter gives it: a real date, not after
// today (December 7, 2026).
TEST_P(TabLeftLoanDate, IsCheckedAtCommit) {
    auto& form = addingNewMember();
    for (const char* typed : {"cruz", "ana", "b", "s"}) {
        form.typeText(typed);
        enter(form);
    }
    ASSERT_EQ(form.activeControl(), &form.loanDateField);
    form.typeText(GetParam().typed);
    form.pressKey(Tab);
    const auto before = table();
    expectYes("Are the details correct?", "Add Confirmation");
    if (GetParam().stored == nullptr) {
        expect("Invalid loan date.", Answer::OK, Buttons::OK, Icon::Exclamation, "Date Granted");
    } else {
        expect("Record has been added.");
        expect("Add another?", Answer::No, Buttons::YesNo, Icon::None, "Commit Confirm");
    }
    form.click(form.addButton);
    ui.verifyDone();
    if (GetParam().stored == nullptr) {
        EXPECT_EQ(table(), before);
        EXPECT_EQ(form.activeControl(), &form.loanDateField);
        EXPECT_EQ(form.mode(), Mode::Add);
    } else {
        const auto added = rowsOf("1111111117");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(table().back()[5], Value(GetParam().stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabLeftLoanDate,
                         ::testing::Values(LoanDateCase{"121530", nullptr}, LoanDateCase{"120826", nullptr},
                                           LoanDateCase{"023005", nullptr},
                                           LoanDateCase{"120726", "12/07/26"},
                                           LoanDateCase{"031504", "03/15/04"}));

struct RemarkDateCase {
    const char* typed;   // nullptr: the stored date is left as it is
    const char* stored;  // nullptr: refused
};

class UpdatedRemarkDate : public EntryTrust, public ::testing::WithParamInterface<RemarkDateCase> {};

// A hire date typed and left with Tab is checked at Update as Enter checks it and stored in the
// form Enter gives it; one that is no date is refused and nothing is written.
TEST_P(UpdatedRemarkDate, IsCheckedAtUpdate) {
    addRows({{"2000000008", "LIM", "S", "01/01/01", 1000, 0, 100, "H", "06/30/06"}});
    auto& form = updating("2000000008");
    ASSERT_EQ(form.remarkDateField.text(), "06/30/06");
    if (GetParam().typed != nullptr) {
        form.remarkDateField.setFocus();
        form.remarkDateField.selectAll();
        form.typeText(GetParam().typed);
        form.pressKey(Tab);
    }
    const auto before = table();
    if (GetParam().stored == nullptr) {
        expect("Invalid date.", Answer::OK, Buttons::OK, Icon::Exclamation, "Loan Date Error");
    } else {
        expectYes("Are the details correct?", "Update Confirm");
        expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
    }
    form.click(form.updateButton);
    ui.verifyDone();
    if (GetParam().stored == nullptr) {
        EXPECT_EQ(table(), before);
        EXPECT_EQ(form.activeControl(), &form.remarkDateField);
    } else {
        EXPECT_EQ(rowsOf("2000000008")[0][3], Value(GetParam().stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdatedRemarkDate,
                         ::testing::Values(RemarkDateCase{"010103", "01/01/2003"},
                                           RemarkDateCase{"06/30/2005", "06/30/2005"},
                                           RemarkDateCase{nullptr, "06/30/06"},
                                           RemarkDateCase{"013203", nullptr}, RemarkDateCase{"abc", nullptr},
                                           RemarkDateCase{"1/1/2003", nullptr}));

// ---- a second loan ------------------------------------------------------------------------------

// LIM's loan carries a hire remark: the new loan takes neither it nor its date.
TEST_F(EntryTrust, ASecondLoanOfAKnownMemberStartsFromEmptyFields) {
    addRows({{"2000000008", "LIM", "S", "01/01/01", 1000, 5, 100, "H", "06/30/06"}});
    auto& form = openSample();
    form.click(form.addButton);
    form.typeText("2000000008");
    expectYes("1 loan record(s) exist.\rDo you want to add another loan record?", "Add Confirmation");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.surnameField.text(), "LIM");
    for (forms::TextBox* box : {&form.loanTypeField, &form.loanDateField, &form.remarksField})
        EXPECT_EQ(box->text(), "") << box->name();
    for (forms::TextBox* box : {&form.loanAmountField, &form.penaltyField, &form.amountPaidField})
        EXPECT_EQ(box->text(), "0.00") << box->name();
    EXPECT_FALSE(form.remarkDateField.isVisible());
    EXPECT_EQ(form.activeControl(), &form.loanTypeField);

    for (const char* typed : {"d", "031504", "5000", "0", "100", ""}) {
        form.typeText(typed);
        enter(form);
    }
    expectYes("Are the details correct?", "Add Confirmation");
    expect("Record has been added.");
    expect("Add another?", Answer::No, Buttons::YesNo, Icon::None, "Commit Confirm");
    form.click(form.addButton);
    ui.verifyDone();
    const auto lim = rowsOf("2000000008");
    ASSERT_EQ(lim.size(), 2u);
    EXPECT_EQ(lim.back(), (std::vector<Value>{"D", 0.0, 100.0, ""}));
    EXPECT_EQ(table().back()[1], Value("LIM"));
    EXPECT_EQ(table().back()[5], Value("03/15/04"));
    EXPECT_EQ(table().back()[9], Value(""));
}

}  // namespace
}  // namespace tav::update
