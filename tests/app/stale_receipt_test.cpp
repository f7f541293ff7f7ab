#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diskette/generated_message.h"
#include "diskette/receipt_screen.h"
#include "forms/keys.h"
#include "reports/report_fixture.h"
#include "reports/report_lines.h"
#include "store/session.h"
#include "text/strings.h"
#include "update/file_update.h"

// A receipt agrees with the loan table as it stood: once a payment changes, the receipt is asked
// again before the next diskette file or Transmittal List, so the file and the cover sheet carry
// the same figures.
namespace tav::diskette {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::key::Return;
constexpr auto kPrint = testing::ScriptedUi::ReportAction::Print;

constexpr const char* kChanged =
    "The loan rows have changed since the receipt agreed.\rPlease enter the receipt again.";
constexpr const char* kReprint =
    "Transmittal for report for this SBR/TR number has already beenprinted.  Would you like to reprint?";

// ACME TRADING (1234567897), month 062005, two loans: SANTOS paid 500.00, REYES 10.00 penalty and
// 600.00 paid, 1,110.00 in all.
class StaleReceipt : public testing::ReportMenuFixture {
  protected:
    StaleReceipt() {
        addLoan("1234567897", "SANTOS", "MARIA", "C", 0.0, 500.0);
        addLoan("0000000013", "REYES", "JOSE", "R", 10.0, 600.0);
        screens.get<app::MainMenu>().load();  // the employer values
    }

    void choose(app::FileMaintenanceMenu& menu, forms::OptionButton& option) {
        menu.click(option);
        menu.click(menu.okButton);
    }

    // The receipt screen, next time it shows: receipt TR0001 of `amount`, by keyboard, then OK.
    void thenReceipt(const std::string& amount) {
        ui.onModal<ReceiptScreen>("ReceiptScreen", [amount](ReceiptScreen& input) {
            for (const std::string& entry :
                 {std::string("tr0001"), std::string("06152005"), amount, std::string("0")}) {
                input.typeText(entry);
                input.pressKey(Return);
            }
            input.pressKey(Return);
        });
    }

    // File Update, next time it shows: SANTOS's amount paid becomes `paid`, by keyboard.
    void thenPayment(const std::string& paid) {
        ui.onModal<update::FileUpdateScreen>(
            "FileUpdateScreen", [this, paid](update::FileUpdateScreen& form) {
                form.click(form.updateButton);
                form.typeText("1234567897");
                form.pressKey(Return);
                form.pressKey(Return);
                form.typeText(paid);
                form.pressKey(Return);
                form.pressKey(Return);
                ASSERT_EQ(form.activeControl(), &form.updateButton);
                ui.expectMsg("Are the details correct?", Buttons::YesNo, Icon::None, "Update Confirm",
                             Answer::Yes);
                ui.expectMsg("Update another?", Buttons::YesNo, Icon::None, "Update", Answer::No);
                form.pressKey(Return);
                form.click(form.exitButton);
            });
    }

    std::string trailer() {
        const std::vector<std::string> lines = text::split(readFile(programDir() / "ACME0506.txt"), '\n');
        if (lines.size() < 2) return "";
        std::string last = lines[lines.size() - 2];
        if (!last.empty() && last.back() == '\r') last.pop_back();
        return last;
    }

    // Generation of TAV Diskette from the File Maintenance menu, then back to the main menu.
    void generateThenBack(const std::string& amount, bool receiptAsked, const std::string& changedPaid = "") {
        auto& menu = openFileMaint();
        if (session.applicMonth.empty()) thenMonth("062005");
        if (!changedPaid.empty()) {
            thenPayment(changedPaid);
            choose(menu, menu.secondOption);
            ui.verifyDone();
        }
        if (receiptAsked) {
            if (session.balInd) ui.expectMsg(kChanged, Buttons::OK, Icon::Information);
            thenReceipt(amount);
        }
        ui.expectMsg(generatedMessage(session.folders, "ACME0506.txt"));
        choose(menu, menu.thirdOption);
        ui.verifyDone();
        thenLeave<app::MainMenu>("MainMenu");
        menu.click(menu.backButton);
    }

    // Transmittal List from the Report Generation menu, which goes back to the main menu.
    void printTransmittal() {
        thenLeave<app::MainMenu>("MainMenu");
        auto& menu = openReportMenu();
        choose(menu, menu.secondOption);
        ui.verifyDone();
    }
};

TEST_F(StaleReceipt, AChangedPaymentBringsTheReceiptBackAndTheFileAndTransmittalAgree) {
    generateThenBack("1110.00", true);
    EXPECT_EQ(trailer(), "99000200000100000110000");

    // SANTOS now pays 450.00: the receipt of 1,110.00 no longer stands.
    generateThenBack("1060.00", true, "450");
    EXPECT_EQ(trailer(), "99000200000100000105000");

    // It agreed again at 1,060.00: the Transmittal List prints without asking, with the file's figures.
    ui.expectReport("Transmittal Report", kPrint);
    printTransmittal();
    ASSERT_EQ(ui.reports().size(), 1u);
    const std::vector<std::string> form = testing::pageLines(ui.reports()[0]);
    EXPECT_TRUE(testing::hasLine(form, "File Name   (XXXXYYMM) | : | ACME0506.TXT")) << form[0];
    EXPECT_TRUE(testing::hasLine(form, "Total No. of Records | : | 2"));
    EXPECT_TRUE(testing::hasLine(form, "Total Amount Paid | : | 1,060.00"));

    // Unchanged since, the receipt stands: straight to the writer.
    generateThenBack("", false);
}

// The Transmittal was printed for 1,110.00; the file of that name was written again for
// 1,060.00 under the same receipt number. The reprint question says so.
TEST_F(StaleReceipt, AReprintWhoseFiguresDifferFromTheFileSaysSo) {
    generateThenBack("1110.00", true);
    ui.expectReport("Transmittal Report", kPrint);
    printTransmittal();

    generateThenBack("1060.00", true, "450");
    ui.expectMsg(std::string("The diskette file ACME0506.TXT holds 2 records and 1,060.00, not the 2 records "
                             "and 1,110.00 of this Transmittal.\r") +
                     kReprint,
                 Buttons::YesNo, Icon::Exclamation, "Transmittal Report", Answer::No);
    printTransmittal();
    EXPECT_EQ(ui.reports().size(), 1u) << "No prints nothing";

    // Written again for the figures printed, the file and the Transmittal agree: the plain question.
    generateThenBack("1110.00", true, "500");
    ui.expectMsg(kReprint, Buttons::YesNo, Icon::None, "Transmittal Report", Answer::No);
    printTransmittal();
}

}  // namespace
}  // namespace tav::diskette
