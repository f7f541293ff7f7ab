#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/file_maintenance_menu.h"
#include "app/main_menu.h"
#include "billing/month_prompt.h"
#include "billing/source_file_chooser.h"
#include "diskette/receipt_screen.h"
#include "forms/keys.h"
#include "support/app_fixture.h"

namespace tav::testing {

// A registered employer in the program folder and helpers to open the two menus.
class MenuFixture : public AppFixture {
  protected:
    // The window of the check Generation runs before the receipt.
    static constexpr const char* kCheckReport = "Check Before the Receipt";

    static std::string employerLine(const std::string& name) {
        return "1234567897:" + name + ":12 MAIN ST" + std::string(20, ' ') + ":PASIG CITY:555-1234\r\n";
    }

    MenuFixture() { writeFile(programDir() / "empdet.txt", employerLine("ACME TRADING")); }

    app::MainMenu& openMainMenu() {
        auto& menu = screens.get<app::MainMenu>();
        menu.show();
        return menu;
    }

    app::FileMaintenanceMenu& openFileMaint() {
        auto& menu = screens.get<app::FileMaintenanceMenu>();
        menu.show();
        return menu;
    }

    // On File Maintenance with Copy Billing Records chosen: Enter opens the chooser on the diskette,
    // whose first file Down and Enter import, saying `done`.
    void copyBillingByKeyboard(app::FileMaintenanceMenu& menu, const std::string& done) {
        ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [](billing::SourceFileChooser& chooser) {
            chooser.pressKey(forms::key::Down);
            chooser.pressKey(forms::key::Return);
        });
        ui.expectMsg(done);
        menu.pressKey(forms::key::Return);
    }

    // On File Maintenance with Generation of TAV Diskette chosen: Enter asks the month, typed with
    // Enter; when `warned`, the check before the receipt shows its report, which is closed; on the
    // receipt screen `check` runs, each entry is typed with Enter, and Enter on OK generates,
    // saying `generated`.
    void generateByKeyboard(app::FileMaintenanceMenu& menu, const std::string& month,
                            const std::vector<std::string>& entries, const std::string& generated,
                            std::function<void(diskette::ReceiptScreen&)> check = {}, bool warned = false) {
        ui.onModal<billing::MonthPrompt>("MonthPrompt", [month](billing::MonthPrompt& prompt) {
            prompt.typeText(month);
            prompt.pressKey(forms::key::Return);
        });
        if (warned) ui.expectReport(kCheckReport);
        ui.onModal<diskette::ReceiptScreen>("ReceiptScreen",
                                            [entries, check](diskette::ReceiptScreen& input) {
                                                if (check) check(input);
                                                for (const std::string& entry : entries) {
                                                    input.typeText(entry);
                                                    input.pressKey(forms::key::Return);
                                                }
                                                input.pressKey(forms::key::Return);
                                            });
        ui.expectMsg(generated);
        menu.pressKey(forms::key::Return);
    }

    // The next modal showing of `formName`: runs `check`, then leaves the screen as it is.
    template <class T>
    void thenLeave(const std::string& formName, std::function<void(T&)> check = {}) {
        ui.onModal<T>(formName, [check](T& form) {
            if (check) check(form);
            form.hide();
        });
    }

    // The next modal showing of the main menu: runs `check`, then Exit ends the program.
    void thenExit(std::function<void(app::MainMenu&)> check = {}) {
        ui.onModal<app::MainMenu>("MainMenu", [check](app::MainMenu& menu) {
            if (check) check(menu);
            menu.click(menu.exitButton);
        });
    }
};

}  // namespace tav::testing
