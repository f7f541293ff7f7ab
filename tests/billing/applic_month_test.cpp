/*
 * Exercises the applicable-month prompt that askApplicMonth opens, checking what ends up in
 * session.applicMonth and session.diskFileName. The fixture starts the disk file name as "ABCD".
 * An accepted month MMYYYY appends the year's last two digits, then the month: "122026" gives
 * "ABCD2612" and "032004" gives "ABCD0403". A refused month keeps the prompt open with its text
 * selected. A cancel stores the text unchecked and leaves the disk file name alone. A month
 * already in the session skips the prompt entirely.
 */
#include "billing/applic_month.h"

#include <gtest/gtest.h>

#include "forms/keys.h"
#include "store/session.h"
#include "support/app_fixture.h"

namespace tav::billing {
namespace {

using forms::Buttons;
using forms::Icon;
using forms::key::Back;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

using Step = std::function<void(frmApplicMonPop&)>;

class ApplicMonth : public testing::AppFixture {
  protected:
    // Base name that an accepted month extends.
    ApplicMonth() { session.diskFileName = "ABCD"; }

    // Queues the handler for the next prompt to open; several calls queue several prompts in
    // order.
    void onPrompt(Step step) { ui.onModal<frmApplicMonPop>("frmApplicMonPop", std::move(step)); }

    void ask() {
        askApplicMonth(context, "KORVANE");
        ui.verifyDone();
    }

    // Selecting all text and pressing Back empties the box first, so `text` replaces what was
    // there instead of being inserted into it.
    static void retype(frmApplicMonPop& prompt, const std::string& text) {
        prompt.txtApplicMonth.selectAll();
        prompt.pressKey(Back);
        prompt.typeText(text);
    }
};

TEST_F(ApplicMonth, EnterAtOnceAcceptsTodaysMonth) {
    onPrompt([](frmApplicMonPop& prompt) {
        EXPECT_EQ(prompt.caption, "KORVANE");
        // The prompt opens with today's month under the fixture's clock, fully selected so that
        // typing replaces it.
        EXPECT_EQ(prompt.txtApplicMonth.text(), "122026");
        EXPECT_EQ(prompt.txtApplicMonth.selectedText(), "122026");
        EXPECT_EQ(prompt.activeControl(), &prompt.txtApplicMonth);
        prompt.pressKey(Return);
        EXPECT_FALSE(prompt.isLoaded());
    });
    ask();
    EXPECT_EQ(session.applicMonth, "122026");
    // "122026" yields the suffix "26" then "12".
    EXPECT_EQ(session.diskFileName, "ABCD2612");
}

struct RefusalCase {
    const char* typed;
    const char* message;
};

class ApplicMonthRefusal : public ApplicMonth, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ApplicMonthRefusal, KeepsThePromptOpenWithTheTextSelectedUntilAMonthIsAccepted) {
    onPrompt([&](frmApplicMonPop& prompt) {
        retype(prompt, GetParam().typed);
        // The message is queued before the Return that raises it. After it, the prompt must still
        // be visible with the refused text reselected, and only the valid "032004" closes it.
        ui.expectMsg(GetParam().message, Buttons::OK, Icon::Critical, "Error");
        prompt.pressKey(Return);
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_EQ(session.applicMonth, "");
        EXPECT_EQ(prompt.activeControl(), &prompt.txtApplicMonth);
        EXPECT_EQ(prompt.txtApplicMonth.selectedText(), GetParam().typed);
        prompt.typeText("032004");
        prompt.pressKey(Return);
    });
    ask();
    EXPECT_EQ(session.applicMonth, "032004");
    EXPECT_EQ(session.diskFileName, "ABCD0403");
}

// Letters, an empty box and month 13 all get the "invalid" message; "03/04" alone gets the
// "non-numeric" one.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicMonthRefusal,
                         ::testing::Values(RefusalCase{"AB2004", "You entered an invalid applicable month."},
                                           RefusalCase{"", "You entered an invalid applicable month."},
                                           RefusalCase{"132004", "You entered an invalid applicable month."},
                                           RefusalCase{"03/04",
                                                       "You entered a non-numeric applicable month."}));

// Leaving the box runs its own check. Unchanged text passes. Empty text gets a milder unframed
// message. "99AB99" gets the critical error, and focus stays in the box, so a click on OK goes
// nowhere until the text is valid.
TEST_F(ApplicMonth, LeavingTheBoxChecksItsText) {
    onPrompt([&](frmApplicMonPop& prompt) {
        prompt.pressKey(Tab);
        EXPECT_EQ(prompt.activeControl(), &prompt.cmdOK) << "today's month, unchanged, is left freely";
        prompt.txtApplicMonth.setFocus();

        retype(prompt, "");
        ui.expectMsg("Please enter valid applicable month.");
        prompt.pressKey(Tab);
        EXPECT_EQ(prompt.activeControl(), &prompt.txtApplicMonth);

        prompt.typeText("99AB99");
        ui.expectMsg("Invalid applicable month entered.", Buttons::OK, Icon::Critical, "Error");
        prompt.click(prompt.cmdOK);
        EXPECT_EQ(prompt.activeControl(), &prompt.txtApplicMonth);
        EXPECT_TRUE(prompt.isVisible()) << "the click never reached OK";

        retype(prompt, "052005");
        prompt.click(prompt.cmdOK);
    });
    ask();
    EXPECT_EQ(session.applicMonth, "052005");
    EXPECT_EQ(session.diskFileName, "ABCD0505");
}

// Escape with an empty box does not finish. A second, fresh prompt opens, so two handlers are
// queued.
TEST_F(ApplicMonth, CancelWithAnEmptyBoxIsAskedAgain) {
    onPrompt([&](frmApplicMonPop& prompt) {
        retype(prompt, "");
        prompt.pressKey(Escape);
    });
    onPrompt([&](frmApplicMonPop& prompt) {
        EXPECT_EQ(prompt.txtApplicMonth.text(), "122026") << "a fresh prompt";
        prompt.pressKey(Return);
    });
    ask();
    EXPECT_EQ(session.applicMonth, "122026");
    EXPECT_EQ(session.diskFileName, "ABCD2612");
}

// Runs once by Escape and once by clicking the cancel button. The session is reset on each pass,
// and in both passes the unchecked "99AB99" is stored while the disk file name stays "ABCD".
TEST_F(ApplicMonth, CancelStoresTheTextUncheckedByKeyOrClick) {
    for (bool byClick : {false, true}) {
        session.applicMonth.clear();
        session.diskFileName = "ABCD";
        onPrompt([&](frmApplicMonPop& prompt) {
            retype(prompt, "99AB99");
            if (byClick) {
                prompt.click(prompt.loginCancel);
            } else {
                prompt.pressKey(Escape);
            }
        });
        ask();
        EXPECT_EQ(session.applicMonth, "99AB99");
        EXPECT_EQ(session.diskFileName, "ABCD");
    }
}

TEST_F(ApplicMonth, IsNotShownOnceAMonthIsKnown) {
    session.applicMonth = "032004";
    ask();
    // No prompt and no message at all when a month is already set.
    EXPECT_TRUE(ui.log().empty());
    EXPECT_EQ(session.diskFileName, "ABCD");
}

}  // namespace
}  // namespace tav::billing
