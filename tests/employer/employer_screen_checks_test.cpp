/*
 * Tests that the employer screen refuses an invalid employer number and any ":" in the details, in
 * registration and in Employer File Update, before anything reaches empdet.txt. EmployerChecks
 * adds typeRest to the shared fixture, and the parameterised suites supply the numbers, the file
 * present beforehand, or the field that gets a colon. Each message is expected through ui before
 * the action that raises it, and ui.verifyDone then confirms it appeared. The tests then check
 * where the focus went and what the file holds. Update runs happen inside ui.onModal handlers,
 * which are registered before the menu key that opens the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "employer/employer_fixture.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::employer {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

// Shown with the screen's own caption as its title, so one constant serves both modes.
constexpr const char* kInvalidNumber = "Invalid ER KOR number.";
// The file is colon-separated, so one ":" inside a field would add a sixth piece to the line.
constexpr const char* kNoColon =
    "The character \":\" cannot be used in the employer details: it separates the fields of the "
    "employer file.";

class EmployerChecks : public testing::EmployerFixture {
  protected:
    // Fills the four fields after the number by Tab.
    static void typeRest(EmployerScreen& form) {
        // Tab order after the number is name, first address line, second address line, telephone.
        for (const char* typed : {"acme", "main st", "pasig", "555"}) {
            form.typeText(typed);
            form.pressKey(Tab);
        }
    }
};

struct NumberCase {
    const char* what;
    const char* typed;
    // The field keeps every one of these as typed, letters included, so the refusal can only come
    // at OK.
    const char* kept;  // what the field holds once typed
};

// Gives gtest the case label to print instead of the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.what; }

class EmployerNumberAtOK : public EmployerChecks, public ::testing::WithParamInterface<NumberCase> {};

// OK saves no number that Copy Billing could never match; the focus goes back to the number and
// a valid one typed then is saved.
TEST_P(EmployerNumberAtOK, IsRefusedUntilItIsTenDigitsWithTheirCheckDigit) {
    auto& form = openRegistration();
    // The expected message is registered before OK is clicked; verifyDone then confirms it was
    // shown.
    form.typeText(GetParam().typed);
    EXPECT_EQ(form.numberField.text(), GetParam().kept);
    form.pressKey(Tab);
    typeRest(form);
    ui.expectMsg(kInvalidNumber, Buttons::OK, Icon::Information, "Registration of Employer");
    form.click(form.okButton);
    ui.verifyDone();
    // The refused OK must leave no empdet.txt at all, and the screen must stay open with the
    // number focused.
    EXPECT_FALSE(fs::exists(empdet()));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.activeControl(), &form.numberField);

    // The dashed printed form is accepted; the saved line holds the ten bare digits, and the first
    // address line is padded to 30.
    retype(form, "12-3456789-7");
    expectMainMenu();
    form.click(form.okButton);
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), "1234567897:ACME:MAIN ST                       :PASIG:555\r\n");
    EXPECT_EQ(session.employerNumber, "1234567897");
}

INSTANTIATE_TEST_SUITE_P(Cases, EmployerNumberAtOK,
                         ::testing::Values(NumberCase{"blank", "", ""},
                                           NumberCase{"two digits whose sum checks", "19", "19"},
                                           NumberCase{"one zero", "0", "0"},
                                           NumberCase{"wrong check digit", "1234567890", "1234567890"},
                                           NumberCase{"nine digits", "123456789", "123456789"},
                                           NumberCase{"letters", "12345abcde", "12345abcde"}));

TEST_F(EmployerChecks, ThePrintedNumberWithItsDashesFitsAndIsSaved) {
    auto& form = openRegistration();
    // The rest of the test rests on the limit of ten, so a wrong limit stops it here.
    ASSERT_EQ(form.numberField.maxLength, 10);
    form.typeText("12-3456789-7");
    // Dashes are dropped while typing, so all twelve typed characters fit; leaving the field shows
    // the dashed form again.
    EXPECT_EQ(form.numberField.text(), "1234567897") << "the dashes do not count against the ten";
    form.pressKey(Tab);
    EXPECT_EQ(form.numberField.text(), "12-3456789-7");
    typeRest(form);
    expectMainMenu();
    form.click(form.okButton);
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), "1234567897:ACME:MAIN ST                       :PASIG:555\r\n");
}

struct UpdateCase {
    const char* what;
    // When this is empty, no file is written beforehand.
    const char* file;  // empdet.txt before the update; empty: none
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.what; }

class EmployerNumberAtUpdate : public EmployerChecks, public ::testing::WithParamInterface<UpdateCase> {};

// Employer File Update disables the number; when the number it loaded is not valid, OK opens it
// for correction instead of writing it again.
TEST_P(EmployerNumberAtUpdate, OpensTheNumberForCorrectionInsteadOfWritingIt) {
    // Only a non-empty string becomes a file; the pointer is read at its first character.
    if (*GetParam().file != '\0') writeFile(empdet(), GetParam().file);
    auto& menu = screens.get<app::FileMaintenanceMenu>();
    menu.show();
    menu.click(menu.employerOption);
    ui.onModal<EmployerScreen>("EmployerScreen", [&](EmployerScreen& form) {
        // In update mode the loaded number cannot be focused, so the check at OK is what reopens
        // it.
        ASSERT_FALSE(form.numberField.isFocusable());
        form.typeText("main st");
        // From the first address line, three Enters reach OK: second line, telephone, then OK.
        form.pressKey(Return);
        form.pressKey(Return);
        form.pressKey(Return);
        ASSERT_EQ(form.activeControl(), &form.okButton);
        ui.expectMsg(kInvalidNumber, Buttons::OK, Icon::Information, "Employer File Update");
        form.pressKey(Return);
        // Only the message was shown, so no main menu opened after the refusal.
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.activeControl(), &form.numberField);
        EXPECT_EQ(readFile(empdet()), GetParam().file) << "nothing written";

        // The number field is now focusable; Enter from it goes to the name, not to OK.
        retype(form, "1234567897");
        form.pressKey(Return);
        ASSERT_EQ(form.activeControl(), &form.nameField);
        form.okButton.setFocus();
        form.pressKey(Return);
    });
    expectMainMenu();
    // Enter on the menu, with the employer option selected, opens the screen whose handler is
    // registered above.
    menu.pressKey(Return);
    ui.verifyDone();
    // Only the number piece is compared, because the rest of the line comes from whatever was
    // loaded.
    EXPECT_EQ(text::left(readFile(empdet()), 11), "1234567897:");
    EXPECT_EQ(session.employerNumber, "1234567897");
}

// Each stored number is padded with spaces to ten characters, as a saved line holds it.
INSTANTIATE_TEST_SUITE_P(Cases, EmployerNumberAtUpdate,
                         ::testing::Values(UpdateCase{"a blank number, written by an earlier OK",
                                                      "          :ACME:MAIN ST: :\r\n"},
                                           UpdateCase{"a wrong check digit",
                                                      "1234567890:ACME:MAIN ST: :\r\n"},
                                           UpdateCase{"a short number", "19        :ACME:MAIN ST: :\r\n"}));

TEST_F(EmployerChecks, EscInTheFirstAddressLineThenUpdateWritesNoBlankNumber) {
    auto& form = openRegistration();
    // Two Tabs go from the number through the name to the first address line.
    form.pressKey(Tab);
    form.pressKey(Tab);
    ASSERT_EQ(form.activeControl(), &form.addressField);
    // The nested handlers run when the Escape below opens File Maintenance; Update is then opened
    // from there with no file on disk.
    ui.onModal<app::FileMaintenanceMenu>("FileMaintenanceMenu", [&](app::FileMaintenanceMenu& menu) {
        menu.click(menu.employerOption);
        ui.onModal<EmployerScreen>("EmployerScreen", [&](EmployerScreen& update) {
            ui.expectMsg(kInvalidNumber, Buttons::OK, Icon::Information, "Employer File Update");
            update.click(update.okButton);
            ASSERT_EQ(ui.shown().size(), 1u);
            EXPECT_FALSE(fs::exists(empdet()));
            EXPECT_EQ(update.activeControl(), &update.numberField);
            update.hide();
        });
        menu.pressKey(Return);
    });
    form.pressKey(Escape);
    ui.verifyDone();
    // Neither the Escape nor the refused Update leaves a file behind.
    EXPECT_FALSE(fs::exists(empdet()));
}

struct ColonCase {
    const char* what;
    // One-based, so boxes[field - 1] picks the matching field.
    int field;  // 1 name, 2 first address line, 3 second, 4 telephone
    const char* line;
};

void PrintTo(const ColonCase& c, std::ostream* os) { *os << c.what; }

class EmployerColon : public EmployerChecks, public ::testing::WithParamInterface<ColonCase> {};

// A ":" would split the line into more than five pieces: it is refused as it is typed, with one
// message however many are typed, and the line keeps its five fields.
TEST_P(EmployerColon, IsRefusedAsTypedAndSaidOnce) {
    auto& form = openRegistration();
    form.typeText("1234567897");
    form.pressKey(Tab);
    const char* typed[] = {"acme", "main st", "pasig", "555"};
    const forms::TextBox* boxes[] = {&form.nameField, &form.addressField, &form.address2Field,
                                     &form.telephoneField};
    for (int field = 1; field <= 4; ++field) {
        if (field == GetParam().field) {
            ui.expectMsg(kNoColon, Buttons::OK, Icon::Exclamation, "Registration of Employer");
            // Only this first colon is expected to raise the message.
            form.typeText("a:b");
            ui.verifyDone();
            // After verifyDone, typing two more colons leaves the field with "abc" and keeps the
            // focus in it.
            form.typeText("::c");
            EXPECT_EQ(form.activeControl(), boxes[field - 1]);
            EXPECT_EQ(boxes[field - 1]->text(), "abc");
        } else {
            form.typeText(typed[field - 1]);
        }
        form.pressKey(Tab);
    }
    expectMainMenu();
    form.click(form.okButton);
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), GetParam().line);
}

// The field given "abc" replaces its usual text; the first address line is still padded to 30, and
// the telephone keeps its lower case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmployerColon,
    ::testing::Values(
        ColonCase{"name", 1, "1234567897:ABC:MAIN ST                       :PASIG:555\r\n"},
        ColonCase{"first address line", 2, "1234567897:ACME:ABC                           :PASIG:555\r\n"},
        ColonCase{"second address line", 3, "1234567897:ACME:MAIN ST                       :ABC:555\r\n"},
        ColonCase{"telephone", 4, "1234567897:ACME:MAIN ST                       :PASIG:abc\r\n"}));

// A line someone wrote by hand with a ":" in a field loads shifted; OK does not write it back so.
TEST_F(EmployerChecks, AFieldLoadedWithAColonIsRefusedAtOK) {
    // This line has six pieces, so it loads shifted: name ACME, first address WEST, second MAIN
    // ST, telephone blank.
    writeFile(empdet(), "1234567897:ACME:WEST:MAIN ST: :555\r\n");
    auto& menu = screens.get<app::FileMaintenanceMenu>();
    menu.show();
    menu.click(menu.employerOption);
    ui.onModal<EmployerScreen>("EmployerScreen", [&](EmployerScreen& form) {
        // setText places a colon in the field without the check made on typing, so only the check
        // at OK can catch it.
        form.telephoneField.setText("a:b");
        ui.expectMsg(kNoColon, Buttons::OK, Icon::Exclamation, "Employer File Update");
        form.click(form.okButton);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(form.activeControl(), &form.telephoneField);
        form.telephoneField.setText("555");
        form.click(form.okButton);
    });
    expectMainMenu();
    menu.pressKey(Return);
    ui.verifyDone();
    // With the telephone fixed, the line written has five pieces built from the shifted fields,
    // and the original "555" piece is gone.
    EXPECT_EQ(readFile(empdet()), "1234567897:ACME:WEST                          :MAIN ST:555\r\n");
}

}  // namespace
}  // namespace tav::employer
