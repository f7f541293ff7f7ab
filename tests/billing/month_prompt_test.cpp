/*
 * Tests the applicable-month prompt that askApplicMonth shows when the session has no month yet.
 * The prompt opens with the clock's month, "122026", fully selected. An accepted MMYYYY month is
 * stored in session.applicMonth, and its YYMM is appended to diskFileName, so "032004" turns
 * "ABCD" into "ABCD0403". Refused text shows a message and keeps the prompt open. Cancelling keeps
 * a whole month or falls back to the starting one and leaves the file name alone.
 */
#include "billing/month_prompt.h"

#include <gtest/gtest.h>

#include "forms/keys.h"
#include "store/session.h"
#include "support/screen_fixture.h"

namespace tav::billing {
namespace {

using forms::Buttons;
using forms::Icon;
using forms::key::Back;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

using Step = std::function<void(MonthPrompt&)>;

class ApplicMonth : public testing::ScreenFixture {
  protected:
    // Every test starts from the base file name "ABCD", which an accepted month extends.
    ApplicMonth() { session.diskFileName = "ABCD"; }

    // Registers the step to run while the MonthPrompt modal is shown.
    void onPrompt(Step step) { ui.onModal<MonthPrompt>("MonthPrompt", std::move(step)); }

    void ask() {
        askApplicMonth(context, "KORVANE");
        ui.verifyDone();
    }

    // Selecting everything and pressing Back empties the box, so after typing it holds exactly
    // text.
    static void retype(MonthPrompt& prompt, const std::string& text) {
        prompt.monthField.selectAll();
        prompt.pressKey(Back);
        prompt.typeText(text);
    }
};

TEST_F(ApplicMonth, EnterAtOnceAcceptsTodaysMonth) {
    onPrompt([](MonthPrompt& prompt) {
        EXPECT_EQ(prompt.caption, "KORVANE");
        // The box starts with the clock's month, all of it selected, so typing replaces it.
        EXPECT_EQ(prompt.monthField.text(), "122026");
        EXPECT_EQ(prompt.monthField.selectedText(), "122026");
        EXPECT_EQ(prompt.activeControl(), &prompt.monthField);
        prompt.pressKey(Return);
        EXPECT_FALSE(prompt.isLoaded());
    });
    ask();
    EXPECT_EQ(session.applicMonth, "122026");
    // "ABCD" + "26" + "12": the year's last two digits come before the month.
    EXPECT_EQ(session.diskFileName, "ABCD2612");
}

struct RefusalCase {
    const char* typed;
    const char* message;
};

class ApplicMonthRefusal : public ApplicMonth, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ApplicMonthRefusal, KeepsThePromptOpenWithTheTextSelectedUntilAMonthIsAccepted) {
    onPrompt([&](MonthPrompt& prompt) {
        retype(prompt, GetParam().typed);
        ui.expectMsg(GetParam().message, Buttons::OK, Icon::Critical, "Error");
        prompt.pressKey(Return);
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_EQ(session.applicMonth, "");
        EXPECT_EQ(prompt.activeControl(), &prompt.monthField);
        // The refused text is selected again, so the next typing replaces it rather than adding to
        // it.
        EXPECT_EQ(prompt.monthField.selectedText(), GetParam().typed);
        prompt.typeText("032004");
        prompt.pressKey(Return);
    });
    ask();
    EXPECT_EQ(session.applicMonth, "032004");
    // "032004" gives year "04" and month "03", so "ABCD0403".
    EXPECT_EQ(session.diskFileName, "ABCD0403");
}

// All but the last case are refused as invalid; "03/04" holds a non-digit and gets its own
// message.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicMonthRefusal,
                         ::testing::Values(RefusalCase{"AB2004", "You entered an invalid applicable month."},
                                           RefusalCase{"", "You entered an invalid applicable month."},
                                           RefusalCase{"132004", "You entered an invalid applicable month."},
                                           RefusalCase{"99AB99", "You entered an invalid applicable month."},
                                           // month 12 of the year 1204 is no MMYYYY
                                           RefusalCase{"1204", "You entered an invalid applicable month."},
                                           RefusalCase{"002004", "You entered an invalid applicable month."},
                                           RefusalCase{"03/04",
                                                       "You entered a non-numeric applicable month."}));

// Leaving the box by Tab or by a click checks its text. An empty box or a bad month keeps the
// focus in the box, and a click on OK is swallowed by the failed check.
TEST_F(ApplicMonth, LeavingTheBoxChecksItsText) {
    onPrompt([&](MonthPrompt& prompt) {
        prompt.pressKey(Tab);
        EXPECT_EQ(prompt.activeControl(), &prompt.okButton) << "today's month, unchanged, is left freely";
        prompt.monthField.setFocus();

        retype(prompt, "");
        ui.expectMsg("Please enter valid applicable month.");
        prompt.pressKey(Tab);
        EXPECT_EQ(prompt.activeControl(), &prompt.monthField);

        // The box is empty after the refusal, so typing gives exactly "99AB99".
        prompt.typeText("99AB99");
        ui.expectMsg("Invalid applicable month entered.", Buttons::OK, Icon::Critical, "Error");
        prompt.click(prompt.okButton);
        EXPECT_EQ(prompt.activeControl(), &prompt.monthField);
        EXPECT_TRUE(prompt.isVisible()) << "the click never reached OK";

        retype(prompt, "052005");
        prompt.click(prompt.okButton);
    });
    ask();
    EXPECT_EQ(session.applicMonth, "052005");
    EXPECT_EQ(session.diskFileName, "ABCD0505");
}

struct CancelCase {
    const char* typed;
    const char* month;  // applicMonth after Cancel
};

class ApplicMonthCancel : public ApplicMonth, public ::testing::WithParamInterface<CancelCase> {};

// Esc and a click on Cancel (which runs no check on leaving the box) keep a whole month; any
// other text gives way to the month the prompt started with. The file name is left to the writer.
TEST_P(ApplicMonthCancel, KeepsAWholeMonthOrTheStartingOneByKeyOrClick) {
    // The session is reset on each pass, because the first pass may have stored a month.
    for (bool byClick : {false, true}) {
        session.applicMonth.clear();
        session.diskFileName = "ABCD";
        onPrompt([&](MonthPrompt& prompt) {
            retype(prompt, GetParam().typed);
            if (byClick) {
                prompt.click(prompt.cancelButton);
            } else {
                prompt.pressKey(Escape);
            }
            EXPECT_FALSE(prompt.isLoaded());
        });
        ask();
        EXPECT_EQ(session.applicMonth, GetParam().month) << (byClick ? "click" : "Esc");
        EXPECT_EQ(session.diskFileName, "ABCD");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicMonthCancel,
                         ::testing::Values(CancelCase{"052005", "052005"}, CancelCase{"99AB99", "122026"},
                                           CancelCase{"1204", "122026"}, CancelCase{"132026", "122026"},
                                           CancelCase{"", "122026"}, CancelCase{"12 026", "122026"}));

// With a month already in the session no prompt opens: nothing is logged and the file name keeps
// its base.
TEST_F(ApplicMonth, IsNotShownOnceAMonthIsKnown) {
    session.applicMonth = "032004";
    ask();
    EXPECT_TRUE(ui.log().empty());
    EXPECT_EQ(session.diskFileName, "ABCD");
}

}  // namespace
}  // namespace tav::billing
