#pragma once

#include <functional>
#include <string>

#include "app/file_maint.h"
#include "app/main_menu.h"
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
