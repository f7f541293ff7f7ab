#pragma once

#include <string>

#include "app/file_maintenance_menu.h"
#include "app/main_menu.h"
#include "billing/month_prompt.h"
#include "forms/keys.h"
#include "store/database.h"
#include "store/schema.h"
#include "support/menu_fixture.h"

namespace tav::testing {

// The Report Generation menu of a registered employer (number 1234567897, ACME TRADING) and
// loan rows in its database.
class ReportMenuFixture : public MenuFixture {
  protected:
    app::FileMaintenanceMenu& openReportMenu() {
        auto& main = screens.get<app::MainMenu>();
        main.load();  // reads the employer values
        main.showReportMenu();
        return openFileMaint();
    }

    // The month prompt the next time it shows: the clerk types `month` and presses Enter.
    void thenMonth(const std::string& month) {
        ui.onModal<billing::MonthPrompt>("MonthPrompt", [month](billing::MonthPrompt& prompt) {
            prompt.typeText(month);
            prompt.pressKey(forms::key::Return);
        });
    }

    void addLoan(const std::string& korno, const store::Value& surname, const store::Value& givenname,
                 const store::Value& midinit, const store::Value& penalty, const store::Value& paid,
                 const store::Value& remarks = nullptr) {
        store::Database db = store::openLoanDatabase(programDir());
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
            "loanamount, penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {korno, surname, givenname, midinit, "S", "01/15/05", 25000.6, penalty, paid, remarks});
    }
};

}  // namespace tav::testing
