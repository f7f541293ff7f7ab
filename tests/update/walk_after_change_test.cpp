#include <gtest/gtest.h>

#include "update/file_update.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

class WalkAfterChange : public testing::UpdateFixture {};

// After a delete the screen stands where the row was: Next and Prev, still offered when another
// delete is asked for, go to its neighbours in KOR-number order, not back to the table's start.
TEST_F(WalkAfterChange, NextAndPrevGoOnFromTheDeletedRowsPlace) {
    addRows(sampleRows());
    auto& form = open();
    form.click(form.deleteButton);
    form.typeText("1234567897");
    enter(form);
    ASSERT_TRUE(form.nextButton.isVisible());
    ASSERT_EQ(form.loanTypeField.text(), "S");
    expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
    expect("Record is now deleted !!!");
    expect("Delete another record?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete");
    form.click(form.deleteButton);
    ui.verifyDone();
    ASSERT_TRUE(form.nextButton.isEnabled());

    struct Step {
        forms::Button* button;
        const char* korno;
        const char* loantype;
    };
    const Step steps[] = {{&form.nextButton, "12-3456789-7", "H"},
                          {&form.previousButton, "00-0000002-6", "H"},
                          {&form.nextButton, "12-3456789-7", "H"},
                          {&form.nextButton, "12-3456789-7", "C"}};
    for (const Step& step : steps) {
        form.click(*step.button);
        EXPECT_EQ(form.korNumberField.text(), step.korno);
        EXPECT_EQ(form.loanTypeField.text(), step.loantype);
    }
    expect("Already at the end of the file !!!");
    form.click(form.nextButton);
    ui.verifyDone();
    EXPECT_EQ(form.loanTypeField.text(), "C");
}

}  // namespace
}  // namespace tav::update
