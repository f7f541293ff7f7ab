/*
 * Drives a first run entirely by keys: each modal screen's handler is queued in the order the
 * screens are expected to open, and only then is the login shown and submitted. Each handler
 * checks its screen and presses the keys that close it, so the next queued handler meets the next
 * screen. After the Return on the login ends the program, ui.verifyDone checks the queue. The
 * employer record that registration wrote is then read back from the program folder, and the file
 * must be hidden.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/file_maintenance_menu.h"
#include "app/login_screen.h"
#include "app/main_menu.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "platform/attributes.h"
#include "support/app_fixture.h"

namespace tav::app {
namespace {

using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

class FirstRun : public testing::AppFixture {};

// Login, registration, main menu, File Maintenance, Employer File Update and back, by keys alone.
TEST_F(FirstRun, WalksFromTheLoginThroughTheRegistrationToTheMenusWithTheKeyboard) {
    // The first EmployerScreen is the registration. Each of the five values is typed and followed
    // by Return, and one more Return is pressed after the last field.
    ui.onModal<employer::EmployerScreen>("EmployerScreen", [](employer::EmployerScreen& form) {
        EXPECT_EQ(form.caption, "Registration of Employer");
        for (const char* typed : {"1234567897", "acme trading", "12 main st", "pasig", "555-1234"}) {
            form.typeText(typed);
            form.pressKey(Return);
        }
        form.pressKey(Return);
    });
    ui.onModal<MainMenu>("MainMenu", [](MainMenu& menu) {
        // The name was typed in lower case, but the header shows it in upper case.
        EXPECT_EQ(menu.header.employerNameLabel.caption, "ACME TRADING");
        EXPECT_EQ(menu.header.employerAddressLabel.caption, "12 MAIN ST PASIG");
        menu.pressKey(Return);
    });
    ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu", [](FileMaintenanceMenu& menu) {
        EXPECT_EQ(menu.header.employerNameLabel.caption, "ACME TRADING");
        // Three Downs move to the employer option, which must then be the selected one before
        // Return opens it.
        for (int i = 0; i < 3; ++i) menu.pressKey(Down);
        EXPECT_TRUE(menu.employerOption.value());
        menu.pressKey(Return);
    });
    ui.onModal<employer::EmployerScreen>("EmployerScreen", [](employer::EmployerScreen& form) {
        EXPECT_EQ(form.caption, "Employer File Update");
        // The stored address comes back padded to 30 characters: the 10 of "12 MAIN ST" plus 20
        // blanks.
        EXPECT_EQ(form.addressField.text(), "12 MAIN ST                    ");
        form.pressKey(Escape);
    });
    ui.onModal<FileMaintenanceMenu>("FileMaintenanceMenu", [](FileMaintenanceMenu& menu) {
        EXPECT_EQ(menu.header.employerAddressLabel.caption, "12 MAIN ST, PASIG");
        menu.pressKey(Escape);
    });
    ui.onModal<MainMenu>("MainMenu", [](MainMenu& menu) { menu.pressKey(Escape); });

    // The handlers above are only queued. Showing and submitting the login is what makes every one
    // of them run, in order.
    auto& login = screens.get<LoginScreen>();
    login.show();
    login.typeText("guest");
    login.pressKey(Tab);
    login.typeText("tulip");
    expectProgramEnd([&] { login.pressKey(Return); });
    ui.verifyDone();

    const auto empdet = programDir() / "empdet.txt";
    // Colon-separated fields end in CRLF, and the address keeps its 30-character padding while the
    // other fields are stored unpadded.
    EXPECT_EQ(readFile(empdet), "1234567897:ACME TRADING:12 MAIN ST                    :PASIG:555-1234\r\n");
    EXPECT_TRUE(platform::isHidden(empdet));
}

}  // namespace
}  // namespace tav::app
