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
using Mode = frmFileUpdate::Mode;

class FileUpdate : public testing::UpdateFixture {};

TEST_F(FileUpdate, EmptyTableSaysSoAndOffersNoUpdateOrDelete) {
    expect("Database has no records (empty).");
    auto& form = open();
    ui.verifyDone();
    EXPECT_EQ(form.txtSummEE.text(), "0");
    EXPECT_EQ(form.txtSummPen.text(), "0.00");
    EXPECT_EQ(form.txtSummAmtPd.text(), "0.00");
    EXPECT_EQ(form.txtSummGrndTot.text(), "0.00");
    EXPECT_FALSE(form.cmdUpdate.enabled);
    EXPECT_FALSE(form.cmdTAVDelRec.enabled);
    EXPECT_EQ(form.mode(), Mode::None);
}

TEST_F(FileUpdate, SummaryShowsTheTotalsOfTheTableWithTheirMasks) {
    addRows(sampleRows());
    auto& form = open();
    EXPECT_EQ(form.txtSummEE.text(), "6");
    EXPECT_EQ(form.txtSummPen.text(), "35.00");
    EXPECT_EQ(form.txtSummAmtPd.text(), "4,250.50");
    EXPECT_EQ(form.txtSummGrndTot.text(), "4,285.50");
    EXPECT_EQ(session.totEECount, 6);
    EXPECT_EQ(session.totEECountText, "6");
    EXPECT_EQ(session.grandTotal.cents(), 428550);
}

TEST_F(FileUpdate, LargeTotalsAreGrouped) {
    std::vector<Row> rows(1500, Row{"1234567897", "A", "S", "01/01/01", 0, 0, 0});
    rows[0].paid = 2500.5;
    addRows(rows);
    auto& form = open();
    EXPECT_EQ(form.txtSummEE.text(), "1,500");
    EXPECT_EQ(form.txtSummGrndTot.text(), "2,500.50");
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
    const Field fields[] = {
        {form.txtKORNo, 10, true, false, 1},        {form.txtTAVSurName, 15, false, true, 2},
        {form.txtTAVGivenName, 15, false, true, 3}, {form.txtTAVMidInit, 2, false, true, 8},
        {form.txtTAVLoanTyp, 1, false, true, 4},    {form.txtTAVLoanDate, 6, false, true, 10},
        {form.txtTAVLoanAmt, 9, false, true, 5},    {form.txtTAVPenAmt, 9, true, false, 6},
        {form.txtTAVAmtPaid, 9, true, false, 7},    {form.txtTAVRemarks, 20, true, false, 9},
        {form.txtRemDate, 10, true, false, 11}};
    for (const Field& f : fields) {
        EXPECT_EQ(f.box.maxLength, f.maxLength) << f.box.name();
        EXPECT_EQ(f.box.enabled, f.enabled) << f.box.name();
        EXPECT_EQ(f.box.locked, f.locked) << f.box.name();
        EXPECT_EQ(f.box.tabIndex, f.tabIndex) << f.box.name();
    }
    EXPECT_FALSE(form.txtRemDate.visible);
    EXPECT_FALSE(form.fraUpdateFields.enabled);
    EXPECT_FALSE(form.frmSummary.enabled);
    EXPECT_EQ(form.txtTAVPenAmt.text(), "0.00");
    EXPECT_EQ(form.cmdTAVUpdate.geometry.left, 1200);
    EXPECT_EQ(form.cmdFileUpdExit.geometry.left, 8520);
    EXPECT_FALSE(form.cmdTAVNextRec.visible);
    EXPECT_EQ(form.Label2.caption, "FILE UPDATE");
}

TEST_F(FileUpdate, FindThenBackGivesThePlainLayout) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdTAVFind);
    EXPECT_EQ(form.mode(), Mode::Search);
    EXPECT_EQ(form.cmdFileUpdExit.caption, "&Back");
    EXPECT_TRUE(form.cmdTAVNextRec.visible);
    EXPECT_EQ(form.cmdTAVNextRec.geometry.left, 600);
    EXPECT_EQ(form.cmdTAVUpdate.geometry.left, 3360);
    EXPECT_FALSE(form.cmdTAVUpdate.enabled);
    EXPECT_EQ(form.activeControl(), &form.txtKORNo);
    form.click(form.cmdFileUpdExit);
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.cmdFileUpdExit.caption, "&Exit");
    EXPECT_FALSE(form.cmdTAVNextRec.visible);
    EXPECT_FALSE(form.cmdTAVPrevRec.visible);
    const int plain[] = {1320, 3150, 4980, 6810, 8520};
    const forms::Button* buttons[] = {&form.cmdTAVUpdate, &form.cmdUpdate, &form.cmdTAVDelRec,
                                      &form.cmdTAVFind, &form.cmdFileUpdExit};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->geometry.left, plain[i]) << buttons[i]->name();
}

TEST_F(FileUpdate, NextWalksTheMembersRowsAndStopsAtTheEnd) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    EXPECT_EQ(session.korLoanCount, 3);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "S");
    EXPECT_EQ(form.activeControl(), &form.cmdTAVFind);
    form.click(form.cmdTAVNextRec);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "H");
    EXPECT_EQ(form.txtTAVSurName.text(), "SANTOS         ") << "the fixed width of LoanRec";
    EXPECT_EQ(form.txtTAVPenAmt.text(), "25.00");
    EXPECT_EQ(form.txtTAVLoanAmt.text(), "20,000.00");
    form.click(form.cmdTAVNextRec);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "C");
    EXPECT_EQ(form.txtTAVRemarks.text(), "T");
    EXPECT_EQ(form.lblRemDate.caption, "Termination Date");
    EXPECT_TRUE(form.txtRemDate.isVisible());
    EXPECT_EQ(form.txtRemDate.text(), "06/30/2006");
    expect("Already at the end of the file !!!");
    form.click(form.cmdTAVNextRec);
    ui.verifyDone();
    EXPECT_FALSE(form.cmdTAVNextRec.enabled);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "C") << "the third row stays";
    form.click(form.cmdTAVPrevRec);
    EXPECT_TRUE(form.cmdTAVNextRec.enabled);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "C");
    form.click(form.cmdTAVPrevRec);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "H");
    EXPECT_FALSE(form.txtRemDate.isVisible());
    form.click(form.cmdTAVPrevRec);
    expect("Already at the beginning of the file!!!");
    form.click(form.cmdTAVPrevRec);
    ui.verifyDone();
    EXPECT_FALSE(form.cmdTAVPrevRec.enabled);
}

TEST_F(FileUpdate, DownAndUpInTheNumberFieldPageWhenTheButtonsCanBeClicked) {
    addRows(sampleRows());
    auto& form = open();
    search(form, "1234567897");
    form.txtKORNo.setFocus();
    form.pressKey(Down);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "H");
    EXPECT_EQ(form.txtTAVLoanDate.maxLength, 10);
    form.pressKey(Up);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "S");
    form.click(form.cmdFileUpdExit);
    form.txtKORNo.setFocus();
    form.pressKey(Down);
    EXPECT_EQ(form.txtTAVLoanTyp.text(), "") << "Next hidden after Back: nothing";
}

TEST_F(FileUpdate, ExitClosesTheScreen) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdFileUpdExit);
    EXPECT_FALSE(form.isLoaded());
}

// Esc in the number field performs the exit button's action for its caption, then closes.
TEST_F(FileUpdate, EscInTheNumberFieldClosesFromEveryMode) {
    addRows(sampleRows());
    for (const char* start : {"none", "search", "add", "update", "delete"}) {
        auto& form = open();
        const std::string s = start;
        if (s == "search") form.click(form.cmdTAVFind);
        if (s == "add") form.click(form.cmdTAVUpdate);
        if (s == "update") form.click(form.cmdUpdate);
        if (s == "delete") form.click(form.cmdTAVDelRec);
        form.fraUpdateFields.enabled = true;
        form.txtKORNo.setFocus();
        form.pressKey(Escape);
        EXPECT_FALSE(form.isLoaded()) << start;
        EXPECT_EQ(form.mode(), Mode::None) << start;
    }
    EXPECT_EQ(table().size(), 6u);
}

TEST_F(FileUpdate, EscInTheLoanDateClosesTheScreen) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.cmdTAVUpdate);
    form.txtTAVLoanDate.setFocus();
    form.pressKey(Escape);
    EXPECT_FALSE(form.isLoaded());
}

struct Transition {
    const char* name;
    std::function<void(frmFileUpdate&)> go;
    Mode mode;
    const char* exitCaption;
    const char* addCaption;
};

void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class StateTable : public testing::UpdateFixture, public ::testing::WithParamInterface<Transition> {};

TEST_P(StateTable, SetsTheModeWithItsCaptions) {
    addRows(sampleRows());
    auto& form = open();
    GetParam().go(form);
    EXPECT_EQ(form.mode(), GetParam().mode);
    EXPECT_EQ(form.cmdFileUpdExit.caption, GetParam().exitCaption);
    EXPECT_EQ(form.cmdTAVUpdate.caption, GetParam().addCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateTable,
    ::testing::Values(
        Transition{"load", [](frmFileUpdate&) {}, Mode::None, "&Exit", "&Add"},
        Transition{"find", [](frmFileUpdate& f) { f.click(f.cmdTAVFind); }, Mode::Search, "&Back", "&Add"},
        Transition{"add", [](frmFileUpdate& f) { f.click(f.cmdTAVUpdate); }, Mode::Add, "Cancel", "Commit"},
        Transition{"add, cancel",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdTAVUpdate);
                       f.click(f.cmdFileUpdExit);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"update", [](frmFileUpdate& f) { f.click(f.cmdUpdate); }, Mode::Update, "&Back", "&Add"},
        Transition{"update, back",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdUpdate);
                       f.click(f.cmdFileUpdExit);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"update, find",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdUpdate);
                       f.click(f.cmdTAVFind);
                   },
                   Mode::Search, "&Back", "&Add"},
        Transition{"update, delete",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdUpdate);
                       f.click(f.cmdTAVDelRec);
                   },
                   Mode::Delete, "&Back", "&Add"},
        Transition{"update, add",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdUpdate);
                       f.click(f.cmdTAVUpdate);
                   },
                   Mode::Add, "Cancel", "Commit"},
        Transition{"update, blank number, update",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdUpdate);
                       f.click(f.cmdUpdate);
                   },
                   Mode::Update, "&Back", "&Add"},
        Transition{"delete", [](frmFileUpdate& f) { f.click(f.cmdTAVDelRec); }, Mode::Delete, "&Back",
                   "&Add"},
        Transition{"delete, back",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdTAVDelRec);
                       f.click(f.cmdFileUpdExit);
                   },
                   Mode::None, "&Exit", "&Add"},
        Transition{"delete, find",
                   [](frmFileUpdate& f) {
                       f.click(f.cmdTAVDelRec);
                       f.click(f.cmdTAVFind);
                   },
                   Mode::Search, "&Back", "&Add"},
        Transition{"number entered with no mode",
                   [](frmFileUpdate& f) {
                       f.fraUpdateFields.enabled = true;
                       f.txtKORNo.setFocus();
                       f.typeText("1234567897");
                       f.pressKey(Return);
                   },
                   Mode::Search, "&Exit", "&Add"}));

TEST_F(FileUpdate, CancelDuringAnAddWritesNothing) {
    addRows(sampleRows());
    const auto before = table();
    auto& form = open();
    form.click(form.cmdTAVUpdate);
    expect("Record not found.\rDo you want to add this record?", Answer::Yes, forms::Buttons::YesNo,
           forms::Icon::None, "Add Confirmation");
    form.txtKORNo.setText("1111111117");
    form.pressKey(Return);
    form.typeText("NEW");
    form.click(form.cmdFileUpdExit);
    ui.verifyDone();
    EXPECT_EQ(form.mode(), Mode::None);
    EXPECT_EQ(form.cmdTAVUpdate.caption, "&Add");
    EXPECT_TRUE(form.cmdTAVFind.enabled);
    EXPECT_EQ(form.txtTAVSurName.text(), "");
    EXPECT_EQ(table(), before);
}

}  // namespace
}  // namespace tav::update
