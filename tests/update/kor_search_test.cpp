/*
 * Drives the file-update screen's KOR number field through the shared update fixture. Each test
 * seeds the loan table with addRows, opens the form, picks a mode by clicking a button, types a
 * number and presses Enter. Message boxes the screen must raise are queued in order with expect,
 * and ui.verifyDone checks that all of them were shown. The checks then read the field text, the
 * focused control, the mode and the session's loaded record to tell whether the number was
 * reformatted, checked, searched or refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "update/file_update.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using Mode = FileUpdateScreen::Mode;

// Empty subclass that gives these tests their own suite name; open, enter, search, expect and
// table all come from UpdateFixture.
class KorSearch : public testing::UpdateFixture {};

// One case of the parameterised Enter test: the text typed, what the field must show after Enter,
// and the error text when the number is refused.
struct NumberCase {
    const char* typed;
    const char* shown;
    const char* message;  // nullptr: searched
};

class KorNumberEnter : public KorSearch, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(KorNumberEnter, IsReformattedThenChecked) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.findButton);
    form.typeText(GetParam().typed);
    // The error box is queued before Enter raises it; a valid number queues nothing and goes on to
    // the search.
    if (GetParam().message != nullptr)
        expect(GetParam().message, Answer::OK, Buttons::OK, Icon::Critical, "Error");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.korNumberField.text(), GetParam().shown);
    // A refused number keeps focus in the field for correction, while an accepted one moves focus
    // to Find; the cast gives both arms of the conditional one pointer type.
    EXPECT_EQ(form.activeControl(),
              GetParam().message ? static_cast<forms::Control*>(&form.korNumberField) : &form.findButton);
    // Twelve fits the ten digits plus the two dashes of the shown form, as in 12-3456789-7.
    EXPECT_EQ(form.korNumberField.maxLength, 12);
}

// Short input is padded with leading zeros to ten digits before the dashes go in: "13" becomes
// 0000000013 and shows as 00-0000001-3, and "123456789" shows as 01-2345678-9 yet still fails the
// check. Input holding a letter or a dash is left exactly as typed and refused as not numeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, KorNumberEnter,
    ::testing::Values(NumberCase{"1234567897", "12-3456789-7", nullptr},
                      NumberCase{"0000000013", "00-0000001-3", nullptr},
                      NumberCase{"13", "00-0000001-3", nullptr},
                      NumberCase{"123456789", "01-2345678-9", "Invalid KOR number entered."},
                      NumberCase{"1234567890", "12-3456789-0", "Invalid KOR number entered."},
                      NumberCase{"12A4567890", "12A4567890", "Invalid KOR number, not numeric."},
                      NumberCase{"12-3456789", "12-3456789", "Invalid KOR number, not numeric."}));

// With the fields frame enabled but no mode chosen, Enter on an empty number runs no check, raises
// no box and only moves focus to Find.
TEST_F(KorSearch, EnterOnAnEmptyFieldWithNoModeGoesToFind) {
    addRows(sampleRows());
    auto& form = open();
    form.fieldsFrame.enabled = true;
    form.korNumberField.setFocus();
    enter(form);
    EXPECT_EQ(form.activeControl(), &form.findButton);
    EXPECT_EQ(form.mode(), Mode::None);
}

// After Next shows the member's second row, Enter on the unchanged number must not rerun the
// search, or the form would go back to the first row.
TEST_F(KorSearch, EnterAgainOnTheNumberShownSearchesNoMore) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    form.click(form.nextButton);
    form.korNumberField.setFocus();
    enter(form);
    EXPECT_TRUE(form.loaded());
    EXPECT_EQ(form.loanTypeField.text(), "H") << "still the second row: no new search";
}

// Yes keeps Search mode for another number. In the second round the No expectation is queued
// before a search that finds its member, so it is only met by the later Enter on the unknown
// number typed over the shown one. No then leaves every mode, restores the Exit caption, hides
// Next and clears the field.
TEST_F(KorSearch, NotFoundInSearchAsksToSearchAnother) {
    addRows(sampleRows());
    auto& form = open();
    expect("Record not found.\rWould you like to search another?", Answer::Yes, Buttons::YesNo, Icon::None,
           "Search");
    search(form, "1111111117");
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::Search);
    EXPECT_EQ(form.activeControl(), &form.findButton);
    expect("Record not found.\rWould you like to search another?", Answer::No, Buttons::YesNo, Icon::None,
           "Search");
    search(form, "0000000026");
    form.korNumberField.setFocus();
    form.korNumberField.selectAll();
    form.typeText("1111111117");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.exitButton.caption, "&Exit");
    EXPECT_FALSE(form.nextButton.visible);
    EXPECT_EQ(form.korNumberField.text(), "");
}

// In Update mode a missing member gets a plain box, the field is emptied for the next try, and the
// session's loan count stays zero.
TEST_F(KorSearch, NotFoundInUpdateEmptiesTheNumber) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.updateButton);
    form.typeText("1111111117");
    expect("Record not found.");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.korNumberField.text(), "");
    EXPECT_EQ(form.activeControl(), &form.korNumberField);
    EXPECT_EQ(session.korLoanCount, 0);
}

// Add on a member who already has rows reports their count, two for 0000000026 in the sample rows,
// before letting another loan be entered; No clears the number and keeps focus on it.
TEST_F(KorSearch, AddOfAKnownMemberTellsTheCount) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.addButton);
    form.typeText("0000000026");
    expect("2 loan record(s) exist.\rDo you want to add another loan record?", Answer::No, Buttons::YesNo,
           Icon::None, "Add Confirmation");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.korNumberField.text(), "");
    EXPECT_EQ(form.activeControl(), &form.korNumberField);
}

// The import keeps the agency's numbers as they come: 0102030405 fails the check digit (it would
// be 2), yet the listing shows it, so every mode but ADD must open it. A number with a wrong
// check digit that the table does not hold is still refused.
TEST_F(KorSearch, ANumberTheTableHoldsIsFoundWhateverItsCheckDigit) {
    // Each case picks a mode's button, types a number and says whether the row must load; the what
    // text labels failures through SCOPED_TRACE.
    const struct {
        const char* what;
        const char* typed;
        Mode mode;
        bool found;
    } cases[] = {
        {"search", "0102030405", Mode::Search, true},
        {"update", "0102030405", Mode::Update, true},
        {"delete", "0102030405", Mode::Delete, true},
        {"add: a new loan needs a valid number", "0102030405", Mode::Add, false},
        {"search, not in the table", "0102030406", Mode::Search, false},
    };
    addRows(sampleRows());
    // The imported row is added next to the sample rows, so the table holds a number whose check
    // digit is wrong.
    addRows({{"0102030405", "IMPORTED", "S", "04/04/04", 7000, 0, 350}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The form is opened again for each case and unloaded at the end of the loop, so one
        // case's mode or loaded row cannot carry into the next.
        auto& form = open();
        // Add is the fallback arm of this chain.
        forms::Button& button = c.mode == Mode::Search   ? form.findButton
                                : c.mode == Mode::Update ? form.updateButton
                                : c.mode == Mode::Delete ? form.deleteButton
                                                         : form.addButton;
        form.click(button);
        ASSERT_EQ(form.mode(), c.mode);
        form.typeText(c.typed);
        if (!c.found) expect("Invalid KOR number entered.", Answer::OK, Buttons::OK, Icon::Critical, "Error");
        enter(form);
        ui.verifyDone();
        EXPECT_EQ(form.loaded(), c.found);
        EXPECT_EQ(form.surnameField.text(), c.found ? "IMPORTED" : "");
        if (c.found) {
            EXPECT_EQ(session.loanRec.korno, "0102030405");
        }
        form.unload();
    }
}

// The imported row is updated by keyboard, penalty then amount paid. Both expect calls are queued
// before the Update click that commits, and columns 7 and 8 of the stored row must then hold 12
// and 400.
TEST_F(KorSearch, AnImportedNumberWithAWrongCheckDigitCanBeUpdated) {
    addRows(sampleRows());
    addRows({{"0102030405", "IMPORTED", "S", "04/04/04", 7000, 0, 350}});
    auto& form = open();
    form.click(form.updateButton);
    form.typeText("0102030405");
    enter(form);
    ASSERT_EQ(form.activeControl(), &form.penaltyField);
    form.typeText("12");
    enter(form);
    form.typeText("400");
    enter(form);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Update Confirm");
    expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
    form.click(form.updateButton);
    ui.verifyDone();
    const auto rows = table();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [](const auto& r) { return r[0] == store::Value("0102030405"); });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)[7].asDouble(), 12);
    EXPECT_EQ((*row)[8].asDouble(), 400);
}

// For a member with two rows, the first loads into session.loanRec with the surname padded with
// spaces to fifteen characters. Next is enabled for the second row, and the penalty field stays
// disabled in Search.
TEST_F(KorSearch, SearchLoadsTheFirstRowIntoLoanRec) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "0000000026");
    EXPECT_EQ(session.korLoanCount, 2);
    EXPECT_EQ(session.loanRec.kornoText, "0000000026");
    EXPECT_EQ(session.loanRec.surname, "DELA CRUZ      ");
    EXPECT_EQ(form.amountPaidField.text(), "400.00");
    EXPECT_TRUE(form.nextButton.enabled);
    EXPECT_FALSE(form.penaltyField.isEnabled());
}

}  // namespace
}  // namespace tav::update
