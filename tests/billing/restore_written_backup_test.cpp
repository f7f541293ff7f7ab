#include <gtest/gtest.h>

#include "billing/billing_fixture.h"
#include "billing/chosen_file.h"
#include "diskette/disk_writer.h"
#include "store/schema.h"

namespace tav::billing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class RestoreWrittenBackup : public BillingFixture {};

// What the diskette writer keeps in BACKUP is what Restore Backup reads: its trailer agrees with
// its detail lines (a negative payment among them), and the rows come back as the file holds
// them: the payment with its sign, no remark date, the loan date as written.
TEST_F(RestoreWrittenBackup, TheWritersBackupRestoresRowForRow) {
    {
        store::Database db = store::openLoanDatabase(programDir());
        const char* sql =
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks, dateremark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        db.execute(sql, {"0102030405", "Peña", "José", "r", "s", "03/15/04", 5000.0, 12.5, 1000.0, "H",
                         "12/01/2026"});
        db.execute(sql, {"0203040506", "SANTOS", "MARIA", "", "C", "0", 12000.0, 0.0, -150.25, "T", nullptr});
        db.execute(sql,
                   {"0304050607", "REYES", "ANA", "B", "S", "12/31/99", 750.0, 0.5, 0.0, nullptr, nullptr});
        const diskette::DisketteResult written = diskette::writeDisketteFile(
            db, {kRegistered, "ACME TRADING", "062004", "ACME0406.txt", programDir(), std::nullopt});
        ASSERT_EQ(written.kind, diskette::DisketteResult::Kind::Written) << written.message;
    }
    session.programFolderPath = (programDir() / "BACKUP").string();
    ui.expectMsg(
        "The loan table holds 3 rows now.\rThe file ACME0406.txt holds 3 rows.\rThe present table "
        "will be kept in " +
            (programDir() / "BACKUP").string() + ".\rReplace the loan table with the file?",
        forms::Buttons::YesNoDefaultNo, forms::Icon::Question, "Restore Backup", forms::Answer::Yes);
    ui.expectMsg("Restore Backup Done.\r3 rows read.");
    importChosenFile(context, store::ChooserMode::RestoreBackup, "ACME0406.txt");
    EXPECT_EQ(rows(),
              (Rows{
                  {"0102030405", "PEÑA", "JOSÉ", "R", "S", "03/15/04", "5000", "12.5", "1000", "H", "<null>"},
                  {"0203040506", "SANTOS", "MARIA", "", "C", "0", "12000", "0", "-150.25", "T", "<null>"},
                  {"0304050607", "REYES", "ANA", "B", "S", "12/31/99", "750", "0.5", "0", " ", "<null>"},
              }));
}

}  // namespace
}  // namespace tav::billing
