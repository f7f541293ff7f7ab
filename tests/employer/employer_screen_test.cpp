/*
 * Drives the employer registration screen as a user would, with typed text and key presses, and
 * checks what each field shows, where the focus goes and what lands in the session. Message boxes
 * and the file maintenance menu are scripted on the fixture before the key that raises them, and
 * ui.verifyDone then checks that each one was met. The closing tests cover every way out, and none
 * of them writes the employer file.
 */
#include "employer/employer_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "employer/employer_fixture.h"
#include "forms/keys.h"
#include "store/session.h"

namespace tav::employer {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Back;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

class EmployerFields : public testing::EmployerFixture {};

struct LeaveCase {
    const char* typed;
    const char* shown;
};

class EmployerNumberLeft : public testing::EmployerFixture,
                           public ::testing::WithParamInterface<LeaveCase> {};

// Leaving the field rewrites ten digits in 2-7-1 groups, so 1234567897 becomes 12-3456789-7, and
// maxLength widens from 10 to 12 to hold the two dashes. Shift+Tab back and Tab again must add no
// more dashes.
TEST_P(EmployerNumberLeft, IsRewrittenWithDashesOnceAndStaysSo) {
    auto& form = openRegistration();
    EXPECT_EQ(form.numberField.maxLength, 10);
    form.typeText(GetParam().typed);
    form.pressKey(Tab);
    EXPECT_EQ(form.numberField.text(), GetParam().shown);
    EXPECT_EQ(form.numberField.maxLength, 12);
    form.pressKey(Tab, forms::shift::Shift);
    ASSERT_EQ(form.activeControl(), &form.numberField);
    form.pressKey(Tab);
    EXPECT_EQ(form.numberField.text(), GetParam().shown) << "leaving the field a second time";
}

INSTANTIATE_TEST_SUITE_P(Cases, EmployerNumberLeft,
                         ::testing::Values(LeaveCase{"1234567897", "12-3456789-7"},
                                           LeaveCase{"0123456789", "01-2345678-9"},
                                           // not ten digits: shown as typed, never more dashes
                                           LeaveCase{"12345", "12345"},
                                           LeaveCase{"12345678AB", "12345678AB"}));

TEST_F(EmployerFields, NumberLeftUntouchedOrEmptiedStaysAsItIs) {
    auto& form = openRegistration();
    form.pressKey(Tab);
    EXPECT_EQ(form.numberField.text(), "");
    // The first Tab moved the focus on, so it is brought back before typing.
    form.numberField.setFocus();
    form.typeText("1");
    form.pressKey(Back);
    form.pressKey(Tab);
    EXPECT_EQ(form.numberField.text(), "") << "an emptied field gets no dashes";
}

struct EnterCase {
    const char* typed;
    bool valid;
};

class EmployerNumberEnter : public testing::EmployerFixture,
                            public ::testing::WithParamInterface<EnterCase> {};

// A refused number raises the information box and keeps the focus and the text as typed. An
// accepted one moves the focus to the name field and shows the dashed form; every valid case below
// is the same number, so one dashed text serves for all.
TEST_P(EmployerNumberEnter, MovesOnOnlyWithAValidNumber) {
    auto& form = openRegistration();
    form.typeText(GetParam().typed);
    // The box opens inside the Return key press, so it must be expected before that press.
    if (!GetParam().valid)
        ui.expectMsg("Invalid ER KOR number.", Buttons::OK, Icon::Information, "Registration of Employer");
    form.pressKey(Return);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), GetParam().valid ? &form.nameField : &form.numberField);
    EXPECT_EQ(form.numberField.text(), GetParam().valid ? "12-3456789-7" : GetParam().typed);
}

// 1234567890 has ten digits like the accepted 1234567897 and differs only in the last one, so
// length alone does not decide.
INSTANTIATE_TEST_SUITE_P(Cases, EmployerNumberEnter,
                         ::testing::Values(EnterCase{"1234567897", true}, EnterCase{"1234567890", false},
                                           EnterCase{"123456789", false}, EnterCase{"", false},
                                           EnterCase{"12345abcde", false},
                                           // the printed form: its dashes are dropped as typed
                                           EnterCase{"12-3456789-7", true},
                                           // fewer digits are no number, whatever their sum
                                           EnterCase{"19", false}, EnterCase{"0", false}));

// The number as the screen shows it, dashes and all, is the number OK saves: Enter takes it too.
TEST_F(EmployerFields, NumberShownWithItsDashesIsTakenByEnter) {
    // Tab turns the digits into 12-3456789-7 and setFocus returns to the field, so Return sees the
    // dashed text and must still accept it.
    auto& form = openRegistration();
    form.typeText("1234567897");
    form.pressKey(Tab);
    form.numberField.setFocus();
    ASSERT_EQ(form.numberField.text(), "12-3456789-7");
    form.pressKey(Return);
    ui.verifyDone();
    EXPECT_EQ(form.activeControl(), &form.nameField);
}

struct NameCase {
    const char* typed;
    const char* diskFileName;
};

class EmployerNameEnter : public testing::EmployerFixture, public ::testing::WithParamInterface<NameCase> {};

// Return sets the diskette file name from the name upper-cased, with blanks dropped and cut to
// four characters: acme corp gives ACMECORP, then ACME. OLD! shows that an empty name still
// replaces the old value with an empty one.
TEST_P(EmployerNameEnter, StartsTheDisketteFileNameFromTheNameWithoutBlanks) {
    session.diskFileName = "OLD!";
    auto& form = openRegistration();
    form.nameField.setFocus();
    form.typeText(GetParam().typed);
    form.pressKey(Return);
    EXPECT_EQ(session.diskFileName, GetParam().diskFileName);
    EXPECT_EQ(form.activeControl(), &form.addressField);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmployerNameEnter,
                         ::testing::Values(NameCase{"acme corp", "ACME"}, NameCase{"a b c d e", "ABCD"},
                                           NameCase{" xy", "XY"}, NameCase{"", ""}));

// Tab upper-cases each field it leaves except the telephone. The telephone is copied into the
// session as typed on every keystroke, and the Tab out of it lands on OK.
TEST_F(EmployerFields, EachFieldIsUpperCasedWhenTheNextOneTakesTheFocus) {
    auto& form = openRegistration();
    form.nameField.setFocus();
    form.typeText("acme corp");
    form.pressKey(Tab);
    EXPECT_EQ(form.nameField.text(), "ACME CORP");
    form.typeText("main st");
    form.pressKey(Tab);
    EXPECT_EQ(form.addressField.text(), "MAIN ST");
    form.typeText("pasig");
    form.pressKey(Tab);
    EXPECT_EQ(form.address2Field.text(), "PASIG");
    form.typeText("tel ab");
    EXPECT_EQ(session.employerTelephone, "tel ab") << "the telephone follows every change, as typed";
    form.pressKey(Tab);
    EXPECT_EQ(form.telephoneField.text(), "tel ab");
    EXPECT_EQ(form.activeControl(), &form.okButton);
}

// One way of leaving: a label for the test name, the number typed, how Cancel is given, and
// whether the program ends.
struct CancelCase {
    const char* what;
    const char* number;
    const char* how;  // "click", "escAddress" or "escButton"
    bool ends;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.what; }

class EmployerCancel : public testing::EmployerFixture, public ::testing::WithParamInterface<CancelCase> {};

// Only Cancel clicked with an empty number ends the program. A typed number, or Esc from the
// address line or the Cancel button, opens the file maintenance menu, whose header shows the
// upper-cased name and the address lines joined by a comma even when the second is blank.
TEST_P(EmployerCancel, EndsTheProgramOrOpensFileMaintenanceAndWritesNothing) {
    const CancelCase& c = GetParam();
    auto& form = openRegistration();
    form.typeText(c.number);
    form.pressKey(Tab);
    form.typeText("acme");
    form.pressKey(Tab);
    form.typeText("main st");
    std::string header;
    if (!c.ends) expectFileMaint(&header);
    auto cancel = [&] {
        if (std::string(c.how) == "click") {
            form.click(form.cancelButton);
        } else {
            if (std::string(c.how) == "escButton") form.cancelButton.setFocus();
            form.pressKey(Escape);
        }
    };
    if (c.ends) {
        expectProgramEnd(cancel);
    } else {
        cancel();
        EXPECT_EQ(header, "ACME|MAIN ST, |December 7, 2026|9:5") << "the closing fills the menu's header";
    }
    ui.verifyDone();
    // The screen is still loaded when the program ends and unloaded when the menu takes its place.
    EXPECT_EQ(form.isLoaded(), c.ends);
    EXPECT_FALSE(fs::exists(empdet()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmployerCancel,
    ::testing::Values(CancelCase{"no number, Cancel clicked", "", "click", true},
                      CancelCase{"a number typed, Cancel clicked", "123", "click", false},
                      CancelCase{"no number, Esc in the first address line", "", "escAddress", false},
                      CancelCase{"no number, Esc on the Cancel button", "", "escButton", false}));

// Closing by the frame fills the menu's header without showing the menu, and the header loses the
// blanks typed around both address lines.
TEST_F(EmployerFields, ClosingByTheFrameFillsTheFileMaintenanceHeader) {
    auto& form = openRegistration();
    form.nameField.setFocus();
    form.typeText("acme");
    form.addressField.setFocus();
    form.typeText(" main st ");
    form.address2Field.setFocus();
    form.typeText(" pasig ");
    form.closeByFrame();
    EXPECT_FALSE(form.isLoaded());
    auto* menu = screens.find<app::FileMaintenanceMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->header.employerNameLabel.caption, "ACME");
    EXPECT_EQ(menu->header.employerAddressLabel.caption, "MAIN ST, PASIG");
    EXPECT_EQ(menu->header.dateLabel.caption, "December 7, 2026");
    EXPECT_EQ(menu->header.timeLabel.caption, "9:5");
}

// A screen opened for update over an existing record also leads to the menu when closed by its
// frame, and its blank-padded address comes out trimmed.
TEST_F(EmployerFields, UpdateClosedByTheFrameLeadsBackToTheFileMaintenanceMenu) {
    writeFile(empdet(), "1234567897:ACME:MAIN ST                       : :1\r\n");
    auto& form = screens.get<EmployerScreen>();
    form.load();
    form.mode = EmployerScreen::Mode::Update;
    form.caption = "Employer File Update";
    form.show();
    std::string header;
    expectFileMaint(&header);
    form.closeByFrame();
    ui.verifyDone();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(header, "ACME|MAIN ST, |December 7, 2026|9:5");
}

// The number field is empty, the case in which a click on Cancel ends the program, yet Return on
// Cancel opens the menu.
TEST_F(EmployerFields, EnterOnCancelOpensTheFileMaintenanceMenuWhateverTheNumberHolds) {
    auto& form = openRegistration();
    form.cancelButton.setFocus();
    std::string header;
    expectFileMaint(&header);
    form.pressKey(forms::key::Return);
    ui.verifyDone();
    EXPECT_FALSE(ui.ended());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(std::filesystem::exists(empdet()));
}

}  // namespace
}  // namespace tav::employer
