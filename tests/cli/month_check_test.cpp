/*
 * Checks that the menu's Generation of TAV Diskette and the `kortav check` command judge the
 * month's loans the same way. Loans are written straight into the loan table, then the menu is
 * driven through the month prompt. Any check report is captured, and the receipt screen is
 * expected only when nothing is refused. The same folders are then checked by running the program,
 * and its printed lines and exit status must match the report's rows. A separate test checks that
 * the JSON form keeps refusals and warnings in separate lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "diskette/receipt_screen.h"
#include "store/schema.h"
#include "support/menu_fixture.h"
#include "text/strings.h"

namespace tav::cli {
namespace {

constexpr const char* kSound = "1234567897";     // its check digit is 7
constexpr const char* kBadDigit = "0102030405";  // its check digit should be 2

// One row to insert: member number, loan type, penalty and amount paid. The other columns are
// fixed in `add`.
struct Loan {
    const char* korno;
    const char* type;
    double penalty;
    double paid;
};

// Twenty payments of 99,999.99 (each fits, their sum does not fit the trailer), a penalty of
// 100,000.00 written straight into the table, and a member whose check digit is wrong.
std::vector<Loan> unsendable() {
    std::vector<Loan> loans;
    // Twenty different loan types, so the twenty rows for the same member count as separate loans.
    static const char* kTypes[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                   "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U"};
    for (const char* type : kTypes) loans.push_back({kSound, type, 0.0, 99999.99});
    loans.push_back({kSound, "Z", 100000.00, 0.0});
    loans.push_back({kBadDigit, "S", 1.00, 2.00});
    return loans;
}

struct FlowCase {
    const char* what;
    std::vector<Loan> loans;
    bool report;   // the check's report is shown
    bool receipt;  // the receipt screen follows
    int exit;      // of kortav check
    std::vector<std::string> printed;
    std::vector<std::vector<std::string>> reported;  // kind, field, value
};

// Lets gtest print a case by its `what` text instead of its bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.what; }

const char* const kRefusedPenalty =
    "Refused  12-3456789-7  REYES, ANA  loan Z 03/15/04  penalty 100,000.00: too large for its positions in "
    "the file";
const char* const kRefusedTotal =
    "Refused  (the totals)  amount paid total 2,000,001.80: too large for its positions in the file";
const char* const kWarnedDigit =
    "Warning  01-0203040-5  REYES, ANA  loan S 03/15/04  KOR number 01-0203040-5: wrong check digit: it "
    "should "
    "be 2";

// Built on MenuFixture so the screens can be driven. The command is run through runKortav on
// session.folders, so both act on the same program folder.
class CheckBeforeReceipt : public testing::MenuFixture, public ::testing::WithParamInterface<FlowCase> {
  protected:
    void add(const std::vector<Loan>& loans) {
        // Rows are inserted with bound parameters in the order of the VALUES placeholders: korno,
        // loantype, penaltyamount and amountpaid.
        store::Database db = store::openLoanDatabase(programDir());
        for (const Loan& l : loans)
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, penaltyamount, amountpaid, remarks) VALUES (?, 'REYES', 'ANA', '', ?, "
                "'03/15/04', 5000, ?, ?, ' ')",
                {l.korno, l.type, l.penalty, l.paid});
    }

    Outcome kortavCheck(const std::string& option = {}) {
        // The password file is left readable by its owner only, then passed with the check command
        // for June 2005.
        writeFile(root / "login", "guest:tulip\n");
        std::filesystem::permissions(root / "login", std::filesystem::perms::owner_read);
        std::vector<std::string> args{"--password-file", (root / "login").string(), "check", "--month",
                                      "062005"};
        if (!option.empty()) args.push_back(option);
        return runKortav(session.folders, args);
    }
};

// Generation of TAV Diskette from the menu: the check's report, when there is anything to say,
// then the receipt screen only when nothing would be refused; `kortav check` says the same.
TEST_P(CheckBeforeReceipt, TheScreenAndTheCommandSayTheSame) {
    const FlowCase& c = GetParam();
    add(c.loans);
    auto& menu = openFileMaint();
    ui.onModal<billing::MonthPrompt>("MonthPrompt", [](billing::MonthPrompt& prompt) {
        prompt.typeText("062005");
        prompt.pressKey(forms::key::Return);
    });
    // The report is expected only when there is something to say. A sound month goes straight to
    // the receipt screen.
    if (c.report) ui.expectReport("Check Before the Receipt");
    bool receiptShown = false;
    if (c.receipt)
        ui.onModal<diskette::ReceiptScreen>("ReceiptScreen", [&](diskette::ReceiptScreen& receipt) {
            receiptShown = true;
            // Counting reports inside the receipt handler proves the report was shown before the
            // receipt screen opened.
            EXPECT_EQ(ui.reports().size(), c.report ? 1u : 0u) << "the report comes first";
            receipt.click(receipt.cancelButton);
        });
    // The third option of the file maintenance menu starts diskette generation, and the month
    // prompt handler answers 062005.
    menu.click(menu.thirdOption);
    menu.click(menu.okButton);
    ui.verifyDone();
    EXPECT_EQ(receiptShown, c.receipt);

    std::vector<std::vector<std::string>> reported;
    if (!ui.reports().empty()) {
        const forms::ReportData& rows = ui.reports().front().data;
        // Each report row is reduced to kind, field and value, which are the columns compared with
        // the case's `reported`.
        for (std::size_t i = 0; i < rows.rowCount(); ++i)
            reported.push_back({rows.value(i, "kind"), rows.value(i, "field"), rows.value(i, "value")});
    }
    EXPECT_EQ(reported, c.reported);

    // The command runs after the screens have finished, against the same table.
    const Outcome checked = kortavCheck();
    EXPECT_EQ(checked.exit, c.exit) << checked.err;
    std::vector<std::string> printed = text::split(checked.out, '\n');
    ASSERT_FALSE(printed.empty());
    printed.pop_back();  // after the last line end
    ASSERT_FALSE(printed.empty()) << checked.out;
    // After both pops, `printed` holds only one line per finding, which must match the case's
    // `printed` in order.
    printed.pop_back();  // the verdict
    EXPECT_EQ(printed, c.printed) << checked.out;
}

// Three cases: refusals together with a warning, which block the receipt and exit 1; a warning
// alone, which shows the report and then the receipt and exits 0; and a sound month, which shows
// no report and exits 0. In the third case 99,999.99 fits as a single payment and the total stays
// within bounds.
INSTANTIATE_TEST_SUITE_P(Months, CheckBeforeReceipt,
                         ::testing::Values(FlowCase{"two refusals and a warning: no receipt screen",
                                                    unsendable(),
                                                    true,
                                                    false,
                                                    1,
                                                    {kRefusedPenalty, kRefusedTotal, kWarnedDigit},
                                                    {{"Refused", "penalty", "100,000.00"},
                                                     {"Refused", "amount paid total", "2,000,001.80"},
                                                     {"Warning", "KOR number", "01-0203040-5"}}},
                                           FlowCase{"only the warning: the receipt screen after it",
                                                    {{kSound, "S", 0.0, 10.00}, {kBadDigit, "S", 1.00, 2.00}},
                                                    true,
                                                    true,
                                                    0,
                                                    {kWarnedDigit},
                                                    {{"Warning", "KOR number", "01-0203040-5"}}},
                                           FlowCase{
                                               "a sound month: straight to the receipt screen",
                                               {{kSound, "S", 0.0, 10.00}, {kSound, "C", 1.00, 99999.99}},
                                               false,
                                               true,
                                               0,
                                               {},
                                               {}}));

TEST_F(CheckBeforeReceipt, JsonListsTheRefusalsAndWarningsApart) {
    add(unsendable());
    const Outcome checked = kortavCheck("--json");
    EXPECT_EQ(checked.exit, 1) << checked.err;
    const std::string& out = checked.out;
    // rfind with position 0 tests that the output starts with the given text: not writable, with
    // refusals listed first, beginning with member 1234567890's rows.
    EXPECT_EQ(out.rfind("{\"writable\":false,\"refusals\":[{\"korno\":\"1234567897\"", 0), 0u) << out;
    const std::size_t warnings = out.find("\"warnings\":[");
    ASSERT_NE(warnings, std::string::npos) << out;
    // The refused total appears before the "warnings" key, and the wrong check digit after it, so
    // each finding sits in its own list.
    EXPECT_LT(out.find("\"field\":\"amount paid total\",\"value\":\"2,000,001.80\""), warnings) << out;
    EXPECT_GT(out.find("\"korno\":\"0102030405\""), warnings) << out;
}

}  // namespace
}  // namespace tav::cli
