#include <gtest/gtest.h>

#include "update/file_update.h"
#include "update/loan_changes.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using store::Value;

// The agency's file may carry a loan type in lower case and the import stores it as it came.
// A clerk means the same loan by "s" and "S": the screen's keys find it, and what is stored
// (the "s" the diskette file writes back) stays as imported.
class LoanTypeCase : public testing::UpdateFixture {
  protected:
    // REYES's one loan imported as "s", and a second member whose "c" loan has a date in the key.
    void addLowerCaseRows() {
        addRows({{"0000000013", "REYES", "s", "02/02/02", 12000, 10, 600},
                 {"0000000026", "DELA CRUZ", "c", "07/07/07", 8000, 0, 400}});
    }

    std::vector<Value> rowOf(const std::string& korno) {
        for (auto& row : table())
            if (row[0] == Value(korno)) return row;
        return {};
    }
};

TEST_F(LoanTypeCase, UpdateFindsTheRowAndKeepsItsLoanTypeAsImported) {
    addLowerCaseRows();
    auto& form = open();
    form.click(form.updateButton);
    form.typeText("0000000013");
    enter(form);
    EXPECT_EQ(form.loanTypeField.text(), "s");
    form.typeText("75");
    enter(form);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Update Confirm");
    expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
    form.click(form.updateButton);
    ui.verifyDone();
    const auto row = rowOf("0000000013");
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[7].asDouble(), 75);
    EXPECT_EQ(row[4], Value("s"));
    EXPECT_EQ(form.totalPenaltyField.text(), "75.00");
}

TEST_F(LoanTypeCase, DeleteFindsTheRow) {
    addLowerCaseRows();
    auto& form = open();
    form.click(form.deleteButton);
    form.typeText("0000000013");
    enter(form);
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    expect("Delete another record?", Answer::No, Buttons::YesNo, Icon::None, "Delete");
    form.click(form.deleteButton);
    ui.verifyDone();
    EXPECT_TRUE(rowOf("0000000013").empty());
    EXPECT_EQ(table().size(), 1u);
}

TEST_F(LoanTypeCase, AddRefusesTheSameLoanTypeInTheOtherCase) {
    addLowerCaseRows();
    const auto before = table();
    auto& form = open();
    form.click(form.addButton);
    form.typeText("0000000013");
    expect("1 loan record(s) exist.\rDo you want to add another loan record?", Answer::Yes, Buttons::YesNo,
           Icon::None, "Add Confirmation");
    enter(form);
    ui.verifyDone();
    form.typeText("s");
    enter(form);
    EXPECT_EQ(form.loanTypeField.text(), "S");
    form.typeText("010120");
    enter(form);
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Record already exist.", Answer::OK, Buttons::OK, Icon::None, "Record Add");
    form.click(form.addButton);
    ui.verifyDone();
    EXPECT_EQ(table(), before);
}

// The same functions the command line reaches: every text of the key is matched whatever its
// case, and a key that differs in more than case still finds nothing.
TEST_F(LoanTypeCase, KeysMatchWhateverTheCaseAndNothingElse) {
    addLowerCaseRows();
    store::Database db = store::openLoanDatabase(programDir());
    struct Case {
        LoanKey key;
        bool rowFound;   // the whole key, as Update and Delete look
        bool typeFound;  // number and loan type, as Add's duplicate check looks
    };
    const Case cases[] = {
        {{"0000000013", "S", "02/02/02"}, true, true},   {{"0000000013", "s", "02/02/02"}, true, true},
        {{"0000000026", "C", "07/07/07"}, true, true},   {{"0000000013", "S", "02/02/03"}, false, true},
        {{"0000000026", "H", "07/07/07"}, false, false}, {{"0000000026", "S", "07/07/07"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.korno + " " + c.key.loantype + " " + c.key.dategranted);
        EXPECT_EQ(loanRowExists(db, c.key), c.rowFound);
        EXPECT_EQ(loanExists(db, c.key.korno, c.key.loantype), c.typeFound);
    }
}

}  // namespace
}  // namespace tav::update
