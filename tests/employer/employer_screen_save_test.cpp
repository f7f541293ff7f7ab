/*
 * Tests how the employer screen writes empdet.txt. The file is written hidden, uppercased except
 * for the telephone, with the first address line padded or cut to 30 and the line ending in CRLF.
 * A save also updates the session and the main-menu header. Registration over an existing file
 * leaves the line unchanged, and Update rewrites only the addresses and telephone; both leave the
 * file owner-only even after it was made plain. EmployerSaveFailure makes the program folder
 * read-only, so the failed save must show a critical message. That failed save must leave the
 * folder as it was, with no temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "employer/employer_fixture.h"
#include "employer/employer_screen.h"
#include "employer/unprivileged.h"
#include "forms/keys.h"
#include "platform/attributes.h"
#include "store/session.h"
#include "support/owner_only.h"
#include "text/strings.h"

namespace tav::employer {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Return;
using forms::key::Tab;

// The employer's particulars stay the owner's alone even where the file is made "plain": its
// mode, or on Windows its security descriptor, read back.
std::string othersLetIn(const fs::path& file) { return tav::testing::othersLetIn(file); }

// The five values in Tab order, typed one per field.
struct Typed {
    std::string number, name, address, address2, telephone;
};

struct LineCase {
    const char* what;
    Typed typed;
    std::string line;
    // Expected captions of the main-menu header, joined as "name|address".
    std::string header;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class EmployerRegistration : public testing::EmployerFixture,
                             public ::testing::WithParamInterface<LineCase> {};

TEST_P(EmployerRegistration, WritesTheLineByTheTableHiddenAndOpensTheMainMenu) {
    const LineCase& c = GetParam();
    auto& form = openRegistration();
    for (const std::string* field :
         {&c.typed.number, &c.typed.name, &c.typed.address, &c.typed.address2, &c.typed.telephone}) {
        form.typeText(*field);
        form.pressKey(Tab);
    }
    std::string header;
    expectMainMenu(&header);
    form.click(form.okButton);
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), c.line);
    // The written file carries the hidden attribute.
    EXPECT_TRUE(platform::isHidden(empdet()));
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(session.employerNumber, "1234567897");
    // After a successful OK the screen is unloaded, not merely hidden.
    EXPECT_FALSE(form.isLoaded());
}

// Blank name and second line are written as a single space and the blank telephone as nothing. The
// header joins the trimmed first line and the second by one space: "B ST." and "PASIG" give "B ST.
// PASIG".
INSTANTIATE_TEST_SUITE_P(
    Cases, EmployerRegistration,
    ::testing::Values(
        LineCase{"empty name, second line and telephone; a 35-character first line is cut at 30",
                 {"1234567897", "", "lot 5 block 12 green meadows subdiv", "", ""},
                 "1234567897: :LOT 5 BLOCK 12 GREEN MEADOWS S: :\r\n",
                 "|LOT 5 BLOCK 12 GREEN MEADOWS S "},
        LineCase{"a 5-character first line is filled to 30; fields trimmed, telephone keeps its case",
                 {"1234567897", "  acme corp ", "b st.", " pasig ", "  555-12ab "},
                 "1234567897:ACME CORP:B ST.                         :PASIG:555-12ab\r\n",
                 "ACME CORP|B ST. PASIG"}));

// A ":" typed into the name is dropped (the main menu would otherwise find six pieces and no
// employer); a file written so by hand still loads from its shifted pieces.
TEST_F(EmployerRegistration, ColonTypedIntoAFieldIsDroppedAndAHandWrittenOneLoadsShifted) {
    auto& form = openRegistration();
    ui.expectMsg(
        "The character \":\" cannot be used in the employer details: it separates the fields of "
        "the employer file.",
        Buttons::OK, Icon::Exclamation, "Registration of Employer");
    // Enter moves from field to field as Tab does; the empty string leaves the second address line
    // blank.
    for (const char* typed : {"1234567897", "acme:west", "main st", "", "555"}) {
        form.typeText(typed);
        form.pressKey(Return);
    }
    ASSERT_EQ(form.activeControl(), &form.okButton) << "Enter leads from field to field to OK";
    std::string header;
    expectMainMenu(&header);
    form.pressKey(Return);
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), "1234567897:ACMEWEST:MAIN ST                       : :555\r\n");
    // The session name is padded to 30; the disk file name here equals the first four letters of
    // the name.
    EXPECT_EQ(session.employerNameText, text::leftJustify("ACMEWEST", 30));
    EXPECT_EQ(session.diskFileName, "ACME");
    EXPECT_EQ(header, "ACMEWEST|MAIN ST ");

    writeFile(empdet(), "1234567897:ACME:WEST:MAIN ST                       : :555\r\n");
    auto& again = screens.get<EmployerScreen>();
    // load re-reads the file without showing the screen, so the fields can be checked directly.
    again.load();
    EXPECT_EQ(again.nameField.text(), "ACME") << "the screen fills its fields from the shifted pieces";
    EXPECT_EQ(again.addressField.text(), "WEST");
    EXPECT_EQ(again.address2Field.text(), "MAIN ST                       ");
    EXPECT_EQ(again.telephoneField.text(), " ");
}

TEST_F(EmployerRegistration, OverAnExistingFileWritesNothingAndMakesItOwnerOnly) {
    const std::string line = "0123456780:OLD NAME:OLD ST                        :X:1\r\n";
    writeFile(empdet(), line);
    platform::setAttributes(empdet(), platform::FileAttribute::Plain);
    auto& form = openRegistration();
    // Registration shows the stored number dashed, with room for twelve characters, while Update
    // keeps the limit at ten.
    EXPECT_EQ(form.numberField.text(), "01-2345678-0");
    EXPECT_EQ(form.numberField.maxLength, 12);
    EXPECT_EQ(form.addressField.text(), "OLD ST                        ");
    form.addressField.setFocus();
    form.typeText("new ");
    expectMainMenu();
    form.click(form.okButton);
    ui.verifyDone();
    // The typed address change is not written: the existing line stays byte for byte, but its mode
    // is narrowed to the owner.
    EXPECT_EQ(readFile(empdet()), line);
    EXPECT_EQ(othersLetIn(empdet()), "");
}

TEST_F(EmployerRegistration, EmployerFileUpdateRewritesAddressesAndTelephoneOwnerOnly) {
    writeFile(empdet(), "1234567897:ACME TRADING:12 MAIN ST                    :PASIG:555-1234\r\n");
    platform::setAttributes(empdet(), platform::FileAttribute::Plain);
    auto& menu = screens.get<app::FileMaintenanceMenu>();
    menu.show();
    menu.click(menu.employerOption);
    ui.onModal<EmployerScreen>("EmployerScreen", [&](EmployerScreen& form) {
        EXPECT_EQ(form.caption, "Employer File Update");
        EXPECT_FALSE(form.numberField.isFocusable());
        EXPECT_FALSE(form.nameField.isFocusable());
        EXPECT_EQ(form.numberField.maxLength, 10);
        EXPECT_EQ(form.numberField.text(), "12-3456789-7");
        EXPECT_EQ(form.activeControl(), &form.addressField);
        retype(form, "99 new road");
        form.pressKey(Return);
        retype(form, "makati");
        form.pressKey(Return);
        retype(form, "");
        form.pressKey(Return);
        // The last Enter lands on OK and saves; the cleared telephone is written as an empty last
        // piece.
        form.pressKey(Return);
    });
    std::string header;
    expectMainMenu(&header);
    menu.pressKey(Return);
    ui.verifyDone();
    EXPECT_FALSE(menu.isLoaded()) << "the menu closes before the employer screen opens";
    EXPECT_EQ(readFile(empdet()), "1234567897:ACME TRADING:99 NEW ROAD                   :MAKATI:\r\n");
    EXPECT_EQ(othersLetIn(empdet()), "");
    EXPECT_EQ(header, "ACME TRADING|99 NEW ROAD MAKATI");
}

class EmployerSaveFailure : public testing::EmployerFixture {
  protected:
    ~EmployerSaveFailure() override {
        // Adds back the owner's read, write and execute on the folder, even when a check stopped
        // the test early.
        fs::permissions(programDir(), fs::perms::owner_all, fs::perm_options::add);
    }

    void SetUp() override {
        testing::EmployerFixture::SetUp();
#ifdef _WIN32
        // The skip comes after the base SetUp, so the fixture is built before the test is skipped.
        GTEST_SKIP() << "a folder is made read-only by its mode here; on Windows its read-only attribute stops "
                        "nothing being written in it";
#endif
    }

    void makeProgramFolderReadOnly() {
        // Everyone keeps read and execute, and nobody can write, so the file can still be read but
        // nothing can be created.
        fs::permissions(programDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    }

    void expectFailure() {
        // The save creates a temporary file in the program folder first, so the failure names that
        // step and the folder path.
        ui.expectMsg("The employer details could not be saved.\rcannot create a temporary file in " +
                         programDir().string() + ": Permission denied",
                     Buttons::OK, Icon::Critical, "Employer File");
    }
};

TEST_F(EmployerSaveFailure, RegistrationInAReadOnlyFolderIsReportedAndLeavesNoFile) {
    makeProgramFolderReadOnly();
    auto& form = openRegistration();
    form.typeText("1234567897");
    form.pressKey(Tab);
    form.typeText("acme");
    expectFailure();
    {
        testing::Unprivileged asUser;
        // Only the click runs while an Unprivileged object is alive; the checks below run after
        // its scope has ended.
        form.click(form.okButton);
    }
    ui.verifyDone();
    // Nothing was created, so the folder is still empty.
    EXPECT_TRUE(fs::is_empty(programDir())) << "neither the file nor a temporary file is left";
    EXPECT_TRUE(form.isVisible()) << "the screen stays open to try again or cancel";
    EXPECT_EQ(screens.find<app::MainMenu>(), nullptr);
}

TEST_F(EmployerSaveFailure, UpdateThatCannotBeWrittenKeepsTheOldFile) {
    const std::string line = "1234567897:ACME:OLD ST                        : :1\r\n";
    writeFile(empdet(), line);
    auto& form = screens.get<EmployerScreen>();
    form.load();
    // Update mode and its caption are set by hand after load, instead of opening the screen
    // through the menu.
    form.mode = EmployerScreen::Mode::Update;
    form.caption = "Employer File Update";
    form.show();
    form.addressField.setFocus();
    retype(form, "new st");
    // The folder is locked only after the retype, so that only the save meets the read-only
    // folder.
    makeProgramFolderReadOnly();
    expectFailure();
    {
        testing::Unprivileged asUser;
        form.click(form.okButton);
    }
    ui.verifyDone();
    EXPECT_EQ(readFile(empdet()), line);
    // Exactly one entry remains, empdet.txt, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(programDir()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tav::employer
