#include <gtest/gtest.h>

#include <algorithm>

#include "app/file_maint.h"
#include "app/main_menu.h"
#include "support/menu_fixture.h"
#include "billing/bill_down.h"
#include "employer/accept_er.h"
#include "forms/keys.h"
#include "store/session.h"

namespace tav::app {
namespace {

using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

class MainMenu : public testing::MenuFixture {};

TEST_F(MainMenu, LoadFillsTheEmployerValuesAndHeaderAndActivationRewritesTheTime) {
    auto& menu = screens.get<frmProcForm>();
    menu.load();
    EXPECT_EQ(menu.caption, "KORVANE");
    EXPECT_EQ(session.strCurPath, programDir().string());
    EXPECT_EQ(session.strDirPath, programDir().string() + "/");
    EXPECT_EQ(session.strERNum, "1234567897");
    EXPECT_EQ(session.strERName, "ACME TRADING" + std::string(18, ' '));
    EXPECT_EQ(session.strERAddr, "12 MAIN ST" + std::string(20, ' '));
    EXPECT_EQ(session.strERAddr2, "PASIG CITY" + std::string(20, ' '));
    EXPECT_EQ(session.strERTelNo, "555-1234");
    EXPECT_EQ(session.diskFileName, "ACME");
    EXPECT_EQ(menu.header.Label3.caption, "MERIDAL");
    EXPECT_EQ(menu.header.lblMainHeader.caption, "ACME TRADING");
    EXPECT_EQ(menu.header.Label4.caption, "12 MAIN ST PASIG CITY");
    EXPECT_EQ(menu.header.lblMainSys.caption, "KOR-TAV 2004");
    EXPECT_EQ(menu.header.lblMainSysDate.caption, "December 7, 2026");
    EXPECT_EQ(menu.header.lblMainTime.caption, "09:05");
    EXPECT_TRUE(menu.optFileMain.value());

    session.strERName.clear();
    menu.show();
    EXPECT_EQ(menu.header.lblMainTime.caption, "9:5") << "the activation right after the load";
    EXPECT_EQ(session.strERName, "ACME TRADING" + std::string(18, ' ')) << "taken back from the header";
    EXPECT_EQ(menu.activeControl(), &menu.optFileMain);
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

TEST_P(MainMenuFile, FillsOnlyThePiecesItFindsAndNoneFromMoreThanFive) {
    const FileCase& c = GetParam();
    writeFile(programDir() / "empdet.txt", c.line);
    session.strERNum = "OLD NUMBER";
    session.strERName = "OLD NAME";
    session.strERAddr2 = "OLD ADDR2";
    session.strERTelNo = "OLD TEL";
    screens.get<frmProcForm>().load();
    EXPECT_EQ(session.strERNum, c.number);
    EXPECT_EQ(session.strERName, c.name);
    EXPECT_EQ(session.strERAddr2, c.address2);
    EXPECT_EQ(session.strERTelNo, c.telephone);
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

TEST_F(MainMenu, WithoutEmployerFileTheRegistrationOpensAndItsOKGoesOnWithTheLoad) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::frmAcceptER>("frmAcceptER", [](employer::frmAcceptER& form) {
        EXPECT_EQ(form.caption, "Registration of Employer");
        for (const char* typed : {"1234567897", "new co", "main st", "", ""}) {
            form.typeText(typed);
            form.pressKey(Tab);
        }
        form.click(form.frmRegOK);
    });
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.header.lblMainHeader.caption, "NEW CO");
    EXPECT_EQ(menu.header.Label4.caption, "MAIN ST ");
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:frmProcForm"), 0) << "no second main menu";
}

TEST_F(MainMenu, RegistrationLeftWithoutAFileIsALoadErrorAndTheMenuOpensAllTheSame) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::frmAcceptER>("frmAcceptER",
                                      [](employer::frmAcceptER& form) { form.closeByFrame(); });
    ui.expectMsg("Error loading main menu.\r2\rNo such file or directory", Buttons::OK, Icon::Exclamation,
                 "KORVANE");
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.header.lblMainHeader.caption, "");
}

TEST_F(MainMenu, BackToMainFromARegistrationCancelledDuringTheLoadLetsTheLoadGoOn) {
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.onModal<employer::frmAcceptER>("frmAcceptER", [](employer::frmAcceptER& form) {
        form.typeText("1");
        form.click(form.Command2);
    });
    ui.onModal<frmFileMaint>("frmFileMaint", [](frmFileMaint& fm) { fm.click(fm.tavProcExit); });
    ui.expectMsg("Error loading main menu.\r2\rNo such file or directory", Buttons::OK, Icon::Exclamation,
                 "KORVANE");
    auto& menu = openMainMenu();
    ui.verifyDone();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:frmProcForm"), 0)
        << "the loading menu is not shown a second time";
}

TEST_F(MainMenu, GoingBackAndForthBetweenTheMenusDoesNotNestScreens) {
    auto& menu = openMainMenu();
    const int rounds = 50;
    for (int i = 0; i < rounds; ++i) {
        ui.onModal<frmFileMaint>("frmFileMaint", [](frmFileMaint& fm) { fm.pressKey(Escape); });
        ui.onModal<frmProcForm>("frmProcForm", [i](frmProcForm& m) {
            if (i % 2 == 0) m.click(m.optRepGen);
            m.pressKey(Return);
        });
    }
    ui.onModal<frmFileMaint>("frmFileMaint", [](frmFileMaint& fm) { fm.pressKey(Escape); });
    ui.onModal<frmProcForm>("frmProcForm", [](frmProcForm& m) { m.click(m.tavProcExit); });
    expectProgramEnd([&] { menu.pressKey(Return); });
    ui.verifyDone();
    EXPECT_EQ(ui.maxModalDepth(), 1);
}

TEST_F(MainMenu, EscOnAnyOptionEndsTheProgram) {
    auto& menu = openMainMenu();
    for (forms::OptionButton* option : {&menu.optFileMain, &menu.optRepGen, &menu.optRestBack}) {
        menu.click(*option);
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

TEST_P(MainMenuKeys, ActAsOKOrExit) {
    const KeyCase& c = GetParam();
    auto& menu = openMainMenu();
    menu.find(c.control)->setFocus();
    if (!c.exits) thenLeave<frmFileMaint>("frmFileMaint");
    auto press = [&] {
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

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuKeys,
                         ::testing::Values(KeyCase{"optFileMain", Return, false},
                                           KeyCase{"optRestBack", Escape, true}, KeyCase{"cmdOK", 'x', false},
                                           KeyCase{"cmdOK", ' ', false}, KeyCase{"cmdOK", Return, false},
                                           KeyCase{"cmdOK", Escape, true}, KeyCase{"tavProcExit", 'o', true},
                                           KeyCase{"tavProcExit", ' ', true},
                                           KeyCase{"tavProcExit", Escape, true}));

TEST_F(MainMenu, ClosingTheWindowIsExit) {
    auto& menu = openMainMenu();
    expectProgramEnd([&] { menu.closeByFrame(); });
}

TEST_F(MainMenu, FileMaintenanceClosesTheMainMenuAndOpensTheMenuWithItsHeader) {
    auto& menu = openMainMenu();
    thenLeave<frmFileMaint>("frmFileMaint", [&](frmFileMaint& fm) {
        EXPECT_EQ(screens.find<frmProcForm>(), nullptr);
        EXPECT_EQ(fm.caption, "KORVANE");
        EXPECT_EQ(fm.Label2.caption, "FILE MAINTENANCE");
        EXPECT_EQ(fm.optFileMain.caption, "Copy Billing Records");
        EXPECT_EQ(fm.optRepGen.caption, "File Update");
        EXPECT_EQ(fm.optRestBack.caption, "Generation of TAV Diskette");
        EXPECT_EQ(fm.optEmpMaint.caption, "Employer File Update");
        EXPECT_TRUE(fm.optFileMain.value());
        EXPECT_TRUE(fm.optEmpMaint.isVisible());
        EXPECT_EQ(fm.header.lblMainHeader.caption, "ACME TRADING");
        EXPECT_EQ(fm.header.Label4.caption, "12 MAIN ST PASIG CITY");
        EXPECT_EQ(fm.header.lblMainSysDate.caption, "December 7, 2026");
        EXPECT_EQ(fm.header.lblMainTime.caption, "9:5");
        EXPECT_EQ(fm.width, 11340);
        EXPECT_EQ(fm.height, 8820);
    });
    menu.click(menu.cmdOK);
    ui.verifyDone();
}

TEST_F(MainMenu, ReportGenerationShowsOnlyItsTwoOptionsInTheSmallerWindow) {
    auto& menu = openMainMenu();
    menu.click(menu.optRepGen);
    thenLeave<frmFileMaint>("frmFileMaint", [&](frmFileMaint& fm) {
        EXPECT_TRUE(menu.isLoaded());
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(fm.Label2.caption, "Report Generation");
        EXPECT_EQ(fm.optFileMain.caption, "Employee File");
        EXPECT_EQ(fm.optRepGen.caption, "Transmittal List");
        EXPECT_TRUE(fm.optRepGen.value());
        EXPECT_TRUE(fm.optFileMain.isVisible());
        EXPECT_FALSE(fm.optRestBack.isVisible());
        EXPECT_FALSE(fm.optEmpMaint.isVisible());
        EXPECT_EQ(fm.activeControl(), &fm.optRepGen);
        EXPECT_EQ(fm.nextInTabOrder(&fm.optRepGen), &fm.cmdOK);
        EXPECT_TRUE(fm.Label2.isVisible());
        const frmFileMaint fileMaintenance(context);
        EXPECT_LT(fm.width, fileMaintenance.width);
        EXPECT_LT(fm.height, fileMaintenance.height);
        for (const forms::Control* c : fm.controls()) {
            if (!c->isVisible() || c->container != nullptr) continue;
            const forms::Geometry& g = c->geometry;
            EXPECT_GE(g.left, 0) << c->name();
            EXPECT_GE(g.top, 0) << c->name();
            EXPECT_LE(g.left + g.width, fm.width) << c->name() << " reaches past the window's right edge";
            EXPECT_LE(g.top + g.height, fm.height) << c->name() << " reaches past the window's bottom";
        }
    });
    menu.click(menu.cmdOK);
    ui.verifyDone();
}

TEST_F(MainMenu, RestoreBackupSetsTheChooserModeAndKeepsTheMenuOpen) {
    auto& menu = openMainMenu();
    menu.click(menu.optRestBack);
    ui.onModal<billing::frmBillDown>("frmBillDown", [this](billing::frmBillDown& chooser) {
        EXPECT_EQ(chooser.caption, "Restore Backup");
        EXPECT_EQ(session.chooserMode, store::ChooserMode::RestoreBackup);
        chooser.click(chooser.cmdOK);
    });
    ui.expectMsg("You have not selected a file to restore.");
    menu.click(menu.cmdOK);
    ui.verifyDone();
    EXPECT_EQ(session.chooserMode, store::ChooserMode::RestoreBackup);
    EXPECT_TRUE(menu.isVisible());
}

struct BackCase {
    const char* option;
    bool reloads;
};

class MainMenuBack : public testing::MenuFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MainMenuBack, ShowsAHiddenMainMenuAgainAndLoadsAClosedOneAfresh) {
    auto& menu = openMainMenu();
    menu.click(*static_cast<forms::OptionButton*>(menu.find(GetParam().option)));
    ui.onModal<frmFileMaint>("frmFileMaint", [&](frmFileMaint& fm) {
        writeFile(programDir() / "empdet.txt", employerLine("NEW NAME"));
        fm.click(fm.tavProcExit);
    });
    thenExit([&](frmProcForm& again) {
        EXPECT_EQ(&again == &menu, !GetParam().reloads);
        EXPECT_EQ(again.header.lblMainHeader.caption, GetParam().reloads ? "NEW NAME" : "ACME TRADING");
    });
    expectProgramEnd([&] { menu.click(menu.cmdOK); });
    ui.verifyDone();
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuBack,
                         ::testing::Values(BackCase{"optFileMain", true}, BackCase{"optRepGen", false}));

}  // namespace
}  // namespace tav::app
