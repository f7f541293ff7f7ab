#include <gtest/gtest.h>

#include "update/file_update.h"
#include "update/loan_changes.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using Mode = frmFileUpdate::Mode;

class KorSearch : public testing::UpdateFixture {};

struct NumberCase {
    const char* typed;
    const char* shown;
    const char* message;  // nullptr: searched
};

class KorNumberEnter : public KorSearch, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(KorNumberEnter, IsReformattedThenChecked) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdTAVFind);
    form.typeText(GetParam().typed);
    if (GetParam().message != nullptr)
        expect(GetParam().message, Answer::OK, Buttons::OK, Icon::Critical, "Error");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.txtKORNo.text(), GetParam().shown);
    EXPECT_EQ(form.activeControl(),
              GetParam().message ? static_cast<forms::Control*>(&form.txtKORNo) : &form.cmdTAVFind);
    EXPECT_EQ(form.txtKORNo.maxLength, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KorNumberEnter,
    ::testing::Values(NumberCase{"1234567897", "12-3456789-7", nullptr},
                      NumberCase{"0000000013", "00-0000001-3", nullptr},
                      NumberCase{"13", "00-0000001-3", nullptr},
                      NumberCase{"123456789", "01-2345678-9", "Invalid KOR number entered."},
                      NumberCase{"1234567890", "12-3456789-0", "Invalid KOR number entered."},
                      NumberCase{"12A4567890", "12A4567890", "Invalid KOR number, not numeric."}));

TEST_F(KorSearch, EnterOnAnEmptyFieldWithNoModeGoesToFind) {
    addRows(sampleRows());
    auto& form = open();
    form.fraUpdateFields.enabled = true;
    form.txtKORNo.setFocus();
    enter(form);
    EXPECT_EQ(form.activeControl(), &form.cmdTAVFind);
    EXPECT_EQ(form.mode(), Mode::None);
}

TEST_F(KorSearch, EnterAgainOnTheNumberShownSearchesNoMore) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    form.click(form.cmdTAVNextRec);
    form.txtKORNo.setFocus();
    enter(form);
    EXPECT_TRUE(form.loaded());
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "H") << "still the second row: no new search";
}

TEST_F(KorSearch, NotFoundInSearchAsksToSearchAnother) {
    addRows(sampleRows());
    auto& form = open();
    expect("Record not found.\rWould you like to search another?", Answer::Yes, Buttons::YesNo, Icon::None,
           "Search");
    search(form, "1111111117");
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::Search);
    EXPECT_EQ(form.activeControl(), &form.cmdTAVFind);
    expect("Record not found.\rWould you like to search another?", Answer::No, Buttons::YesNo, Icon::None,
           "Search");
    search(form, "0000000026");
    form.txtKORNo.setFocus();
    form.txtKORNo.selectAll();
    form.typeText("1111111117");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.cmdFileUpdExit.caption, "&Exit");
    EXPECT_FALSE(form.cmdTAVNextRec.visible);
    EXPECT_EQ(form.txtKORNo.text(), "");
}

TEST_F(KorSearch, NotFoundInUpdateEmptiesTheNumber) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdUpdate);
    form.typeText("1111111117");
    expect("Record not found.");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.txtKORNo.text(), "");
    EXPECT_EQ(form.activeControl(), &form.txtKORNo);
    EXPECT_EQ(session.korLoanCount, 0);
}

TEST_F(KorSearch, AddOfAKnownMemberTellsTheCount) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdTAVUpdate);
    form.typeText("0000000026");
    expect("2 loan record(s) exist.\rDo you want to add another loan record?", Answer::No, Buttons::YesNo,
           Icon::None, "Add Confirmation");
    enter(form);
    ui.verifyDone();
    EXPECT_EQ(form.txtKORNo.text(), "");
    EXPECT_EQ(form.activeControl(), &form.txtKORNo);
}

TEST_F(KorSearch, SearchLoadsTheFirstRowIntoLoanRec) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "0000000026");
    EXPECT_EQ(session.korLoanCount, 2);
    EXPECT_EQ(session.loanRec.kornoText, "0000000026");
    EXPECT_EQ(session.loanRec.surname, "DELA CRUZ      ");
    EXPECT_EQ(form.txtTAVAmtPaid.text(), "400.00");
    EXPECT_TRUE(form.cmdTAVNextRec.enabled);
    EXPECT_FALSE(form.txtTAVPenAmt.isEnabled());
}

TEST_F(KorSearch, NumbersAreBoundAsTextAndApostrophesFoundUnchanged) {
    addRows({{"0000000013", "D'ANGELO", "S", "02/02/02", 1, 0, 0, "H", "01/02/2003"},
             {"13", "NUMBER", "S", "02/02/02", 1, 0, 0}});
    store::Database db = store::openLoanDatabase(programDir());
    const store::LoanWalk rows = memberLoans(db, "0000000013");
    ASSERT_EQ(rows.recordCount(), 1u);
    EXPECT_EQ(rows.field("surname").asText(), "D'ANGELO");
    EXPECT_TRUE(loanExists(db, "0000000013", "S"));
    EXPECT_FALSE(loanExists(db, "0000000013", "H"));
    const LoanKey key{"0000000013", "S", "02/02/02"};
    EXPECT_EQ(updateLoan(db, key, {text::Money::fromCents(150), {}, "T", "O'CLOCK"}).kind,
              ChangeResult::Kind::Done);
    EXPECT_EQ(memberLoans(db, "0000000013").field("dateremark").asText(), "O'CLOCK");
    EXPECT_EQ(memberLoans(db, "13").field("penaltyamount").asDouble(), 0) << "the other row untouched";
    EXPECT_EQ(deleteLoan(db, {"0000000013", "S", "01/01/01"}).kind, ChangeResult::Kind::NotFound);
    EXPECT_EQ(deleteLoan(db, key).kind, ChangeResult::Kind::Done);
    EXPECT_EQ(memberLoans(db, "13").recordCount(), 1u);
}

}  // namespace
}  // namespace tav::update
