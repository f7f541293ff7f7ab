/*
 * Tests the main menu and the menus it opens, all against a scripted UI. load() reads the employer
 * file in the program folder into the session and the header, and each activation rewrites the
 * time. The OK button switches to the File Maintenance menu, which reuses one screen for Report
 * Generation. Handlers registered with onModal are used up in order as modal screens appear, so a
 * test sets them in the order the screens will show and ends with verifyDone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/file_maintenance_menu.h"
#include "app/main_menu.h"
#include "billing/source_file_chooser.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "store/session.h"
#include "support/menu_fixture.h"

namespace tav::app {
namespace {

using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

class MainMenuTest : public testing::MenuFixture {};

// The session fields are padded to 30 characters: "ACME TRADING" is 12 long and gets 18 spaces.
// The disk file name is the first four characters of the name in upper case.
TEST_F(MainMenuTest, LoadFillsTheEmployerValuesAndHeaderAndActivationRewritesTheTime) {
    auto& menu = screens.get<MainMenu>();
    menu.load();
    EXPECT_EQ(menu.caption, "KORVANE");
    EXPECT_EQ(session.programFolderPath, programDir().string());
    EXPECT_EQ(session.folderPath, programDir().string() + "/");
    EXPECT_EQ(session.employerNumber, "1234567897");
    EXPECT_EQ(session.employerNameText, "ACME TRADING" + std::string(18, ' '));
    EXPECT_EQ(session.employerAddressText, "12 MAIN ST" + std::string(20, ' '));
    EXPECT_EQ(session.employerAddress2Text, "PASIG CITY" + std::string(20, ' '));
    EXPECT_EQ(session.employerTelephone, "555-1234");
    EXPECT_EQ(session.diskFileName, "ACME");
    EXPECT_EQ(menu.header.companyLabel.caption, "MERIDAL");
    EXPECT_EQ(menu.header.employerNameLabel.caption, "ACME TRADING");
    EXPECT_EQ(menu.header.employerAddressLabel.caption, "12 MAIN ST PASIG CITY");
    EXPECT_EQ(menu.header.systemTitleLabel.caption, "KOR-TAV 2004");
    EXPECT_EQ(menu.header.dateLabel.caption, "December 7, 2026");
    EXPECT_EQ(menu.header.timeLabel.caption, "09:05");
    EXPECT_TRUE(menu.fileMaintenanceOption.value());

    // With the name cleared, activation fills it again from the header label, padded back to 30
    // characters.
    session.employerNameText.clear();
    menu.show();
    // load() writes the time as "09:05"; the activation that follows writes it without leading
    // zeros as "9:5".
    EXPECT_EQ(menu.header.timeLabel.caption, "9:5") << "the activation right after the load";
    EXPECT_EQ(session.employerNameText, "ACME TRADING" + std::string(18, ' '))
        << "taken back from the header";
    EXPECT_EQ(menu.activeControl(), &menu.fileMaintenanceOption);
}

struct FileCase {
    const char* what;
    std::string line;
    const char* number;
    const char* name;
    const char* address2;
    const char* telephone;
    const char* diskFileName;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class MainMenuFile : public testing::MenuFixture, public ::testing::WithParamInterface<FileCase> {};

// A line with two to five colon-separated pieces fills only the fields it has. A line with six
// pieces fills none of them, so the disk file name comes from the old name: "OLD NAME" gives "OLD
// ".
TEST_P(MainMenuFile, FillsOnlyThePiecesItFindsAndNoneFromMoreThanFive) {
    const FileCase& c = GetParam();
    writeFile(programDir() / "empdet.txt", c.line);
    session.employerNumber = "OLD NUMBER";
    session.employerNameText = "OLD NAME";
    session.employerAddress2Text = "OLD ADDR2";
    session.employerTelephone = "OLD TEL";
    screens.get<MainMenu>().load();
    EXPECT_EQ(session.employerNumber, c.number);
    EXPECT_EQ(session.employerNameText, c.name);
    EXPECT_EQ(session.employerAddress2Text, c.address2);
    EXPECT_EQ(session.employerTelephone, c.telephone);
    EXPECT_EQ(session.diskFileName, c.diskFileName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuFile,
    ::testing::Values(FileCase{"two pieces", "0123456789:a b corp\r\n", "0123456789",
                               "a b corp                      ", "OLD ADDR2", "OLD TEL", "A B "},
                      FileCase{"six pieces: a colon typed into the name", "1234567897:ACME:WEST:X: :9\r\n",
                               "OLD NUMBER", "OLD NAME", "OLD ADDR2", "OLD TEL", "OLD "},
                      FileCase{"empty telephone", "1234567897:XY:A:B:\r\n", "1234567897",
                               "XY                            ", "B                             ", "",
                               "XY  "}));

// Five fields are typed, each followed by Tab, and then OK is clicked. The load then goes on with
// the new values in upper case; the address label is the first address joined to the empty second
// one by a space, giving "MAIN ST ".
TEST_F(MainMenuTest, WithoutEmployerFileTheRegistrationOpensAndItsOKGoesOnWithTheLoad) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::EmployerScreen>("EmployerScreen", [](employer::EmployerScreen& form) {
        EXPECT_EQ(form.caption, "Registration of Employer");
        for (const char* typed : {"1234567897", "new co", "main st", "", ""}) {
            form.typeText(typed);
            form.pressKey(Tab);
        }
        form.click(form.okButton);
    });
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.header.employerNameLabel.caption, "NEW CO");
    EXPECT_EQ(menu.header.employerAddressLabel.caption, "MAIN ST ");
    // No "modal:MainMenu" step means the menu being loaded was not shown a second time by the
    // registration.
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:MainMenu"), 0) << "no second main menu";
}

// Closing the registration by its frame leaves no employer file, so load() shows the error with
// the error number and text. The menu is still shown, with an empty employer name.
TEST_F(MainMenuTest, RegistrationLeftWithoutAFileIsALoadErrorAndTheMenuOpensAllTheSame) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::EmployerScreen>("EmployerScreen",
                                         [](employer::EmployerScreen& form) { form.closeByFrame(); });
    ui.expectMsg("Error loading main menu.\r2\rNo such file or directory", Buttons::OK, Icon::Exclamation,
                 "KORVANE");
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.header.employerNameLabel.caption, "");
}

// Cancelling the registration leads to the File Maintenance menu; its Back button returns to the
// load already under way, which then fails on the missing file.
TEST_F(MainMenuTest, BackToMainFromARegistrationCancelledDuringTheLoadLetsTheLoadGoOn) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::EmployerScreen>("EmployerScreen", [](employer::EmployerScreen& form) {
        form.typeText("1");
        form.click(form.cancelButton);
    });
    ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu",
                                    [](FileMaintenanceMenu& fm) { fm.click(fm.backButton); });
    ui.expectMsg("Error loading main menu.\r2\rNo such file or directory", Buttons::OK, Icon::Exclamation,
                 "KORVANE");
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:MainMenu"), 0)
        << "the loading menu is not shown a second time";
}

// The 50 rounds queue handlers in pairs. File Maintenance is left by Esc, and the main menu, on
// even rounds, picks Report Generation before Enter. A greatest modal depth of 1 means each switch
// replaces the screen rather than opening it on top.
TEST_F(MainMenuTest, GoingBackAndForthBetweenTheMenusDoesNotNestScreens) {
    auto& menu = openMainMenu();
    const int rounds = 50;
    for (int i = 0; i < rounds; ++i) {
        ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu",
                                        [](FileMaintenanceMenu& fm) { fm.pressKey(Escape); });
        ui.onModal<MainMenu>("MainMenu", [i](MainMenu& m) {
            if (i % 2 == 0) m.click(m.reportGenerationOption);
            m.pressKey(Return);
        });
    }
    ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu",
                                    [](FileMaintenanceMenu& fm) { fm.pressKey(Escape); });
    ui.onModal<MainMenu>("MainMenu", [](MainMenu& m) { m.click(m.exitButton); });
    // The final pair leaves File Maintenance and clicks Exit on the main menu, which ends the
    // program.
    expectProgramEnd([&] { menu.pressKey(Return); });
    ui.verifyDone();
    EXPECT_EQ(ui.maxModalDepth(), 1);
}

TEST_F(MainMenuTest, EscOnAnyOptionEndsTheProgram) {
    auto& menu = openMainMenu();
    for (forms::OptionButton* option :
         {&menu.fileMaintenanceOption, &menu.reportGenerationOption, &menu.restoreBackupOption}) {
        menu.click(*option);
        // Esc ends the program whichever option is selected.
        expectProgramEnd([&] { menu.pressKey(Escape); });
    }
}

struct KeyCase {
    const char* control;
    int key;
    bool exits;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.control << " key " << c.key; }

class MainMenuKeys : public testing::MenuFixture, public ::testing::WithParamInterface<KeyCase> {};

// Non-exiting cases must open File Maintenance, which is left at once. File Maintenance unloads
// the main menu, while Exit leaves it loaded.
TEST_P(MainMenuKeys, ActAsOKOrExit) {
    const KeyCase& c = GetParam();
    auto& menu = openMainMenu();
    menu.find(c.control)->setFocus();
    if (!c.exits) thenLeave<FileMaintenanceMenu>("FileMaintenanceMenu");
    auto press = [&] {
        // Return and Escape are key codes; every other value is typed as a character.
        if (c.key == Escape || c.key == Return) {
            menu.pressKey(c.key);
        } else {
            menu.typeChar(static_cast<char32_t>(c.key));
        }
    };
    if (c.exits) {
        expectProgramEnd(press);
    } else {
        press();
    }
    ui.verifyDone();
    EXPECT_EQ(menu.isLoaded(), c.exits) << "File Maintenance closes the main menu";
}

// On the OK button any typed character, space and x included, acts as OK; on the Exit button any
// character exits; Escape exits from any control.
INSTANTIATE_TEST_SUITE_P(Cases, MainMenuKeys,
                         ::testing::Values(KeyCase{"fileMaintenanceOption", Return, false},
                                           KeyCase{"restoreBackupOption", Escape, true},
                                           KeyCase{"okButton", 'x', false}, KeyCase{"okButton", ' ', false},
                                           KeyCase{"okButton", Return, false},
                                           KeyCase{"okButton", Escape, true},
                                           KeyCase{"exitButton", 'o', true}, KeyCase{"exitButton", ' ', true},
                                           KeyCase{"exitButton", Escape, true}));

TEST_F(MainMenuTest, ClosingTheWindowIsExit) {
    auto& menu = openMainMenu();
    expectProgramEnd([&] { menu.closeByFrame(); });
}

TEST_F(MainMenuTest, FileMaintenanceClosesTheMainMenuAndOpensTheMenuWithItsHeader) {
    auto& menu = openMainMenu();
    thenLeave<FileMaintenanceMenu>("FileMaintenanceMenu", [&](FileMaintenanceMenu& fm) {
        // Checked while File Maintenance is shown: by then the main menu is no longer loaded.
        EXPECT_EQ(screens.find<MainMenu>(), nullptr);
        EXPECT_EQ(fm.caption, "KORVANE");
        EXPECT_EQ(fm.screenTitle.caption, "FILE MAINTENANCE");
        EXPECT_EQ(fm.firstOption.caption, "Copy Billing Records");
        EXPECT_EQ(fm.secondOption.caption, "File Update");
        EXPECT_EQ(fm.thirdOption.caption, "Generation of TAV Diskette");
        EXPECT_EQ(fm.employerOption.caption, "Employer File Update");
        EXPECT_TRUE(fm.firstOption.value());
        EXPECT_TRUE(fm.employerOption.isVisible());
        EXPECT_EQ(fm.header.employerNameLabel.caption, "ACME TRADING");
        EXPECT_EQ(fm.header.employerAddressLabel.caption, "12 MAIN ST PASIG CITY");
        EXPECT_EQ(fm.header.dateLabel.caption, "December 7, 2026");
        EXPECT_EQ(fm.header.timeLabel.caption, "9:5");
        // Window size in the form's own units, used as the full-size reference for Report
        // Generation.
        EXPECT_EQ(fm.width, 11340);
        EXPECT_EQ(fm.height, 8820);
    });
    menu.click(menu.okButton);
    ui.verifyDone();
}

// Report Generation only hides the main menu and reuses the File Maintenance screen with other
// captions, starting on the second option.
TEST_F(MainMenuTest, ReportGenerationShowsOnlyItsOwnOptionsInTheSmallerWindow) {
    auto& menu = openMainMenu();
    menu.click(menu.reportGenerationOption);
    thenLeave<FileMaintenanceMenu>("FileMaintenanceMenu", [&](FileMaintenanceMenu& fm) {
        EXPECT_TRUE(menu.isLoaded());
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(fm.screenTitle.caption, "Report Generation");
        EXPECT_EQ(fm.firstOption.caption, "Employee File");
        EXPECT_EQ(fm.secondOption.caption, "Transmittal List");
        EXPECT_TRUE(fm.secondOption.value());
        EXPECT_EQ(fm.thirdOption.caption, "Change History");
        EXPECT_TRUE(fm.firstOption.isVisible());
        EXPECT_TRUE(fm.thirdOption.isVisible());
        EXPECT_EQ(fm.employerOption.caption, "Changes Since Last File");
        EXPECT_TRUE(fm.employerOption.isVisible());
        EXPECT_EQ(fm.activeControl(), &fm.secondOption);
        EXPECT_EQ(fm.nextInTabOrder(&fm.secondOption), &fm.okButton);
        EXPECT_TRUE(fm.screenTitle.isVisible());
        // A freshly built File Maintenance screen supplies the full window size for the
        // comparison.
        const FileMaintenanceMenu fileMaintenance(context);
        EXPECT_LT(fm.width, fileMaintenance.width);
        EXPECT_LT(fm.height, fileMaintenance.height);
        for (const forms::Control* c : fm.controls()) {
            // Only visible top-level controls are checked against the window's edges; controls
            // inside a container are skipped.
            if (!c->isVisible() || c->container != nullptr) continue;
            const forms::Geometry& g = c->geometry;
            EXPECT_GE(g.left, 0) << c->name();
            EXPECT_GE(g.top, 0) << c->name();
            EXPECT_LE(g.left + g.width, fm.width) << c->name() << " reaches past the window's right edge";
            EXPECT_LE(g.top + g.height, fm.height) << c->name() << " reaches past the window's bottom";
        }
    });
    menu.click(menu.okButton);
    ui.verifyDone();
}

// OK in the chooser with no file selected shows a message. The chooser mode set before the chooser
// opened stays in the session, and the main menu stays visible.
TEST_F(MainMenuTest, RestoreBackupSetsTheChooserModeAndKeepsTheMenuOpen) {
    auto& menu = openMainMenu();
    menu.click(menu.restoreBackupOption);
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [this](billing::SourceFileChooser& chooser) {
        EXPECT_EQ(chooser.caption, "Restore Backup");
        EXPECT_EQ(session.chooserMode, store::ChooserMode::RestoreBackup);
        chooser.click(chooser.okButton);
    });
    ui.expectMsg("You have not selected a file to restore.");
    menu.click(menu.okButton);
    ui.verifyDone();
    EXPECT_EQ(session.chooserMode, store::ChooserMode::RestoreBackup);
    EXPECT_TRUE(menu.isVisible());
}

struct BackCase {
    const char* option;
    bool reloads;
};

class MainMenuBack : public testing::MenuFixture, public ::testing::WithParamInterface<BackCase> {};

// File Maintenance unloads the main menu, so Back loads a new one that reads the rewritten
// employer file. Report Generation only hides it, so Back shows the same object with its old
// header.
TEST_P(MainMenuBack, ShowsAHiddenMainMenuAgainAndLoadsAClosedOneAfresh) {
    auto& menu = openMainMenu();
    menu.click(*static_cast<forms::OptionButton*>(menu.find(GetParam().option)));
    ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu", [&](FileMaintenanceMenu& fm) {
        writeFile(programDir() / "empdet.txt", employerLine("NEW NAME"));
        fm.click(fm.backButton);
    });
    thenExit([&](MainMenu& again) {
        EXPECT_EQ(&again == &menu, !GetParam().reloads);
        EXPECT_EQ(again.header.employerNameLabel.caption, GetParam().reloads ? "NEW NAME" : "ACME TRADING");
    });
    expectProgramEnd([&] { menu.click(menu.okButton); });
    ui.verifyDone();
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuBack,
                         ::testing::Values(BackCase{"fileMaintenanceOption", true},
                                           BackCase{"reportGenerationOption", false}));

}  // namespace
}  // namespace tav::app
