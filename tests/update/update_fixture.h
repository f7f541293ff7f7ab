#pragma once

#include <string>
#include <vector>

#include "forms/keys.h"
#include "store/schema.h"
#include "store/statement.h"
#include "support/screen_fixture.h"
#include "update/file_update.h"

namespace tav::testing {

// A loan table in the program folder and the File Update screen over it. Members: SANTOS
// 1234567897 with three loans, REYES 0000000013 with one, DELA CRUZ 0000000026 with two.
class UpdateFixture : public ScreenFixture {
  protected:
    using Screen = update::FileUpdateScreen;

    struct Row {
        Row(std::string korno, std::string surname, std::string loantype, std::string dategranted,
            double loan, double penalty, double paid, store::Value remarks = {}, store::Value dateremark = {})
            : korno(std::move(korno)),
              surname(std::move(surname)),
              loantype(std::move(loantype)),
              dategranted(std::move(dategranted)),
              loan(loan),
              penalty(penalty),
              paid(paid),
              remarks(std::move(remarks)),
              dateremark(std::move(dateremark)) {}

        std::string korno;
        std::string surname;
        std::string loantype;
        std::string dategranted;
        double loan;
        double penalty;
        double paid;
        store::Value remarks;
        store::Value dateremark;
    };

    static std::vector<Row> sampleRows() {
        return {{"1234567897", "santos", "S", "03/15/04", 9000, 0, 500},
                {"1234567897", "santos", "H", "01/10/05", 20000, 25, 1000},
                {"1234567897", "santos", "C", "06/01/06", 5000, 0, 250.5, "T", "06/30/2006"},
                {"0000000013", "REYES", "S", "02/02/02", 12000, 10, 600},
                {"0000000026", "DELA CRUZ", "S", "07/07/07", 8000, 0, 400},
                {"0000000026", "DELA CRUZ", "H", "08/08/08", 30000, 0, 1500}};
    }

    void addRows(const std::vector<Row>& rows) {
        store::Database db = store::openLoanDatabase(programDir());
        store::Transaction tx(db);
        for (const Row& r : rows)
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, "
                "penaltyamount, amountpaid, remarks, dateremark) VALUES (?, ?, 'JUAN', 'P', ?, ?, ?, ?, ?, "
                "?, ?)",
                {r.korno, r.surname, r.loantype, r.dategranted, r.loan, r.penalty, r.paid, r.remarks,
                 r.dateremark});
        tx.commit();
    }

    // Every row and column, in table order: to compare the table before and after.
    std::vector<std::vector<store::Value>> table() {
        store::Database db = store::openLoanDatabase(programDir());
        store::Statement q = db.prepare("SELECT * FROM tavtrndat ORDER BY rowid");
        std::vector<std::vector<store::Value>> rows;
        while (q.step()) {
            std::vector<store::Value> row;
            for (int i = 0; i < q.columnCount(); ++i) row.push_back(q.value(i));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void exec(const std::string& sql) {
        store::Database db = store::openLoanDatabase(programDir());
        db.exec(sql);
    }

    Screen& open() {
        auto& form = screens.get<Screen>();
        form.show();
        return form;
    }

    // The sample rows and the screen over them, captioned as the menu opens it.
    Screen& openSample() {
        addRows(sampleRows());
        auto& form = open();
        form.caption = "KORVANE";
        return form;
    }

    // Add, a number the table does not hold, Enter and Yes to adding it: the focus goes to the surname.
    void startNewMember(Screen& form, const std::string& korno) {
        form.click(form.addButton);
        form.typeText(korno);
        expect("Record not found.\rDo you want to add this record?", forms::Answer::Yes,
               forms::Buttons::YesNo, forms::Icon::None, "Add Confirmation");
        enter(form);
    }

    // Clicks Find and searches `typed` as the clerk does.
    void search(Screen& form, const std::string& typed) {
        form.click(form.findButton);
        form.typeText(typed);
        form.pressKey(forms::key::Return);
    }

    void enter(Screen& form) { form.pressKey(forms::key::Return); }

    void expect(const std::string& text, forms::Answer answer = forms::Answer::OK,
                forms::Buttons buttons = forms::Buttons::OK, forms::Icon icon = forms::Icon::None,
                const std::string& title = forms::kAppTitle) {
        if (answer == forms::Answer::Yes || answer == forms::Answer::No) buttons = forms::Buttons::YesNo;
        ui.expectMsg(text, buttons, icon, title, answer);
    }
};

}  // namespace tav::testing
