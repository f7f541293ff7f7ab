#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <tuple>

#include "store/history.h"
#include "update/loan_changes.h"
#include "update/update_fixture.h"

namespace tav::update {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using text::Money;

// One recorded field: change, KOR number, loan type, field, old value, new value.
using Entry = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

class ChangeHistory : public testing::UpdateFixture {
  protected:
    std::vector<Entry> history() {
        store::Database db = store::openLoanDatabase(programDir());
        std::vector<Entry> entries;
        store::forEachChange(db, std::nullopt, [&](const store::HistoryEntry& e) {
            entries.emplace_back(std::string(store::kindName(e.kind)), e.loan.korno, e.loan.loantype,
                                 e.change.field, e.change.before, e.change.after);
            EXPECT_EQ(e.user, "clerk2");
            EXPECT_EQ(e.month, "062005");
            EXPECT_EQ(e.at, "2026-12-07 09:05:00");
        });
        return entries;
    }

    // Update chosen, the member found, each of `typed` entered in turn and the details confirmed;
    // no other loan is updated.
    void updateByKeyboard(Screen& form, const char* korno, std::initializer_list<const char*> typed) {
        form.click(form.updateButton);
        form.typeText(korno);
        enter(form);
        for (const char* t : typed) {
            form.typeText(t);
            enter(form);
        }
        expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Update Confirm");
        expect("Update another?", Answer::No, Buttons::YesNo, Icon::None, "Update");
        enter(form);
        ui.verifyDone();
    }

    // Delete chosen, the member's one loan found and confirmed; no other is deleted.
    void deleteByKeyboard(Screen& form, const char* korno) {
        form.click(form.deleteButton);
        form.typeText(korno);
        enter(form);
        expect("Are you sure?", Answer::Yes, Buttons::YesNo, Icon::None, "Delete Confirm");
        expect("Record is now deleted !!!");
        expect("Delete another record?", Answer::No, Buttons::YesNo, Icon::None, "Delete");
        enter(form);
        ui.verifyDone();
    }
};

// An add, an update and a delete made on the screen by keyboard, each recorded under the user
// logged in and the month of the run with exactly the values that changed.
TEST_F(ChangeHistory, EachFileUpdateChangeIsRecordedWithItsOldAndNewValues) {
    session.userName = "clerk2";
    session.applicMonth = "062005";
    auto& form = openSample();

    startNewMember(form, "1111111117");
    for (const char* typed : {"cruz", "ana", "b", "s", "031504", "9000", "0", "1000.5", "h", "063005"}) {
        form.typeText(typed);
        enter(form);
    }
    expect("Are the details correct?", Answer::Yes, Buttons::YesNo, Icon::None, "Add Confirmation");
    expect("Record has been added.");
    expect("Add another?", Answer::No, Buttons::YesNo, Icon::None, "Commit Confirm");
    enter(form);
    ui.verifyDone();

    // REYES: penalty 10.00 and payment 600.00 become 12.50 and 600.00 (unchanged) with a remark.
    updateByKeyboard(form, "0000000013", {"12.5", "600", "t", "063005"});
    deleteByKeyboard(form, "0000000013");

    const std::vector<Entry> expected = {
        {"add", "1111111117", "S", "surname", "", "CRUZ"},
        {"add", "1111111117", "S", "givenname", "", "ANA"},
        {"add", "1111111117", "S", "midinit", "", "B"},
        {"add", "1111111117", "S", "loanamount", "", "9000.00"},
        {"add", "1111111117", "S", "penaltyamount", "", "0.00"},
        {"add", "1111111117", "S", "amountpaid", "", "1000.50"},
        {"add", "1111111117", "S", "remarks", "", "H"},
        {"add", "1111111117", "S", "dateremark", "", "06/30/05"},
        {"update", "0000000013", "S", "penaltyamount", "10.00", "12.50"},
        {"update", "0000000013", "S", "remarks", "", "T"},
        {"update", "0000000013", "S", "dateremark", "", "06/30/2005"},
        {"delete", "0000000013", "S", "surname", "REYES", ""},
        {"delete", "0000000013", "S", "givenname", "JUAN", ""},
        {"delete", "0000000013", "S", "midinit", "P", ""},
        {"delete", "0000000013", "S", "loanamount", "12000.00", ""},
        {"delete", "0000000013", "S", "penaltyamount", "12.50", ""},
        {"delete", "0000000013", "S", "amountpaid", "600.00", ""},
        {"delete", "0000000013", "S", "remarks", "T", ""},
        {"delete", "0000000013", "S", "dateremark", "06/30/2005", ""},
    };
    EXPECT_EQ(history(), expected);
}

// A payment changed alone records the payment alone, whichever way the row holds "no remark":
// null (an added or restored row), empty, or the blank the billing file carries in the remark's
// place. The screen shows and writes each of them as no remark, so none is a change; nor does a
// deleted row with the blank remark hold a remark.
TEST_F(ChangeHistory, APaymentChangedAloneRecordsOnlyThePayment) {
    session.userName = "clerk2";
    session.applicMonth = "062005";
    // Each member's one loan holds "no remark" in one of its stored forms.
    addRows({{"1234567897", "SANTOS", "S", "03/15/04", 9000, 0, 500, store::Value{}},
             {"0000000013", "REYES", "S", "02/02/02", 12000, 10, 600, store::Value{std::string()}},
             {"0000000026", "DELA CRUZ", "S", "07/07/07", 8000, 0, 400, store::Value{std::string(" ")}},
             {"1111111117", "CRUZ", "S", "03/15/04", 9000, 0, 1000, store::Value{std::string(" ")}}});
    auto& form = open();
    const std::tuple<const char*, const char*, const char*> payments[] = {
        {"1234567897", "0", "750"}, {"0000000013", "10", "650.25"}, {"0000000026", "0", "0"}};
    for (const auto& [korno, penalty, paid] : payments) {
        SCOPED_TRACE(korno);
        // The remark is left as it is shown: none.
        updateByKeyboard(form, korno, {penalty, paid, ""});
    }
    // A deleted row with the blank remark held no remark either.
    deleteByKeyboard(form, "1111111117");

    const std::vector<Entry> expected = {{"update", "1234567897", "S", "amountpaid", "500.00", "750.00"},
                                         {"update", "0000000013", "S", "amountpaid", "600.00", "650.25"},
                                         {"update", "0000000026", "S", "amountpaid", "400.00", "0.00"},
                                         {"delete", "1111111117", "S", "surname", "CRUZ", ""},
                                         {"delete", "1111111117", "S", "givenname", "JUAN", ""},
                                         {"delete", "1111111117", "S", "midinit", "P", ""},
                                         {"delete", "1111111117", "S", "loanamount", "9000.00", ""},
                                         {"delete", "1111111117", "S", "penaltyamount", "0.00", ""},
                                         {"delete", "1111111117", "S", "amountpaid", "1000.00", ""}};
    EXPECT_EQ(history(), expected);
}

// The history is written in the change's own transaction: a change the database refuses leaves
// no entry, and an entry the database refuses leaves no change.
TEST_F(ChangeHistory, ARolledBackChangeIsNotRecordedAndAnUnrecordedChangeIsRolledBack) {
    const LoanKey reyes{"0000000013", "S", "02/02/02"};
    const Payment payment{Money::fromCents(1250), Money::fromCents(60000), "T", "06/30/05"};
    const NewLoan added{"1111111117", "ANA", "B", "CRUZ", "S", "03/15/04", Money::fromCents(900000),
                        {},           {},    "",  ""};
    struct Case {
        const char* name;
        const char* trigger;
        std::function<ChangeResult(store::Database&)> change;
    };
    const Case cases[] = {
        {"update refused", "BEFORE UPDATE ON tavtrndat",
         [&](store::Database& db) { return updateLoan(db, reyes, payment); }},
        {"delete refused", "BEFORE DELETE ON tavtrndat",
         [&](store::Database& db) { return deleteLoan(db, reyes); }},
        {"add refused", "BEFORE INSERT ON tavtrndat", [&](store::Database& db) { return addLoan(db, added); }},
        {"history refused on update", "BEFORE INSERT ON tavhistory",
         [&](store::Database& db) { return updateLoan(db, reyes, payment); }},
        {"history refused on delete", "BEFORE INSERT ON tavhistory",
         [&](store::Database& db) { return deleteLoan(db, reyes); }},
        {"history refused on add", "BEFORE INSERT ON tavhistory",
         [&](store::Database& db) { return addLoan(db, added); }},
    };
    addRows(sampleRows());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
        const auto before = table();
        {
            store::Database db = store::openLoanDatabase(programDir());
            EXPECT_EQ(c.change(db).kind, ChangeResult::Kind::Failed);
        }
        EXPECT_EQ(table(), before);
        EXPECT_TRUE(history().empty());
        exec("DROP TRIGGER refuse");
    }
}

}  // namespace
}  // namespace tav::update
