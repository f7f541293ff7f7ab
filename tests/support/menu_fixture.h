#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/file_maint.h"
#include "app/main_menu.h"
#include "billing/applic_month.h"
#include "billing/bill_down.h"
#include "diskette/generation_input.h"
#include "forms/keys.h"
#include "support/app_fixture.h"

namespace tav::testing {

// A registered employer in the program folder and helpers to open the two menus.
class MenuFixture : public AppFixture {
  protected:
    static std::string employerLine(const std::string& name) {
        return "1234567897:" + name + ":12 MAIN ST" + std::string(20, ' ') + ":PASIG CITY:555-1234\r\n";
    }

    MenuFixture() { writeFile(programDir() / "empdet.txt", employerLine("ACME TRADING")); }

    app::frmProcForm& openMainMenu() {
        auto& menu = screens.get<app::frmProcForm>();
        menu.show();
        return menu;
    }

    app::frmFileMaint& openFileMaint() {
        auto& menu = screens.get<app::frmFileMaint>();
        menu.show();
        return menu;
    }

    // On File Maintenance with Copy Billing Records chosen: Enter opens the chooser on the diskette,
    // whose first file Down and Enter import, saying `done`.
    void copyBillingByKeyboard(app::frmFileMaint& menu, const std::string& done) {
        ui.onModal<billing::frmBillDown>("frmBillDown", [](billing::frmBillDown& chooser) {
            chooser.pressKey(forms::key::Down);
            chooser.pressKey(forms::key::Return);
        });
        ui.expectMsg(done);
        menu.pressKey(forms::key::Return);
    }

    // On File Maintenance with Generation of TAV Diskette chosen: Enter asks the month, typed with
    // Enter; on the receipt screen `check` runs, each entry is typed with Enter, and Enter on OK
    // generates, saying `generated`.
    void generateByKeyboard(app::frmFileMaint& menu, const std::string& month,
                            const std::vector<std::string>& entries, const std::string& generated,
                            std::function<void(diskette::frmMainMenu&)> check = {}) {
        ui.onModal<billing::frmApplicMonPop>("frmApplicMonPop", [month](billing::frmApplicMonPop& prompt) {
            prompt.typeText(month);
            prompt.pressKey(forms::key::Return);
        });
        ui.onModal<diskette::frmMainMenu>("frmMainMenu", [entries, check](diskette::frmMainMenu& input) {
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
    void thenExit(std::function<void(app::frmProcForm&)> check = {}) {
        ui.onModal<app::frmProcForm>("frmProcForm", [check](app::frmProcForm& menu) {
            if (check) check(menu);
            menu.click(menu.tavProcExit);
        });
    }
};

}  // namespace tav::testing
