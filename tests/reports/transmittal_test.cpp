/*
 * Tests the transmittal report. Two plain tests cover address casing and file-name completion. The
 * rest go through a report-menu fixture that runs the whole print path from the file-maintenance
 * menu. The fixture writes an employer line and one loan row, and openWithReceipt fills the
 * session as if a receipt had already been reconciled. printFrom then presses Return on the menu's
 * selected option and expects the move to the main menu. Each fixture test checks the rows in
 * transreptbl, the lines of the shown form and the session fields the printing rewrites. The last
 * test calls prepareTransmittal and recordTransmittal directly to pin down how the output's
 * outcome decides what is recorded.
 */
#include "reports/transmittal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "diskette/receipt_screen.h"
#include "diskette/reconcile.h"
#include "reports/report_fixture.h"
#include "reports/report_lines.h"
#include "store/recordset.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::reports {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::key::Return;
using Table = std::vector<std::vector<std::string>>;
// Scripted answer to the report preview. Printing is what makes the code record the submission, as
// OnlyAPrintingOrExportRecordsTheSubmission shows.
constexpr auto kPrint = testing::ScriptedUi::ReportAction::Print;

// Each input is padded to 30 characters before casing, and the result is compared padded to 30.
// Runs of inner spaces collapse, and every word's letters, Ñ included, take a capital first and
// lower case after. The one-word line and the empty line in the table come back with a single
// leading space, while longer lines lose their leading blanks.
TEST(TransmittalAddress, EveryWordCapitalisedInItsThirtyCharacters) {
    struct Case {
        const char* line;
        const char* cased;
    };
    const Case cases[] = {
        {"12 main   street", "12 Main Street"}, {"manila", " Manila"},
        {"  PASIG CITY  ", "Pasig City"},       {"STA. MESA, mAnIlA", "Sta. Mesa, Manila"},
        {"PEÑA BLDG ñ", "Peña Bldg Ñ"},         {"", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titleCaseAddress(text::leftJustify(c.line, 30)), text::leftJustify(c.cased, 30)) << c.line;
}

// The month arrives as MMYYYY and supplies YYMM: 062005 gives 0506, 112004 gives 0411. The cases
// show YYMM added to a bare name but not repeated on one that already ends in it. They also show
// '.txt' added only when no extension of either case is there, and an inner space kept as typed.
TEST(TransmittalFileName, CompletedWithTheMonthAndTheExtensionOnce) {
    struct Case {
        const char* name;
        const char* month;
        const char* completed;
    };
    const Case cases[] = {
        {"ABCD", "062005", "ABCD0506.txt"},         {"ABCD0506", "062005", "ABCD0506.txt"},
        {"ABCD0506.txt", "062005", "ABCD0506.txt"}, {"ABCD0506.TXT", "062005", "ABCD0506.TXT"},
        {"AB C", "112004", "AB C0411.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(transmittalFileName(c.name, c.month), c.completed) << c.name;
}

// Employer 1234567890, ABCD TRADING, with one loan row, whose receipt AB123 of 1,000.50 for 25
// employees in month 062005 agreed earlier in the run (balInd) with the table as it stands.
class Transmittal : public testing::ReportMenuFixture {
  protected:
    // One CR LF-ended line of colon-separated fields. The first fixture test shows it becoming the
    // form's heading and the session's cased address fields.
    Transmittal() {
        writeFile(programDir() / "empdet.txt",
                  "1234567890:ABCD TRADING:12 main   street:manila:555-1234\r\n");
        // The loan table's row count replaces an employee count left empty: it is 1 here, and 2
        // after EmptyEntries adds a row.
        addLoan("1234567897", "SURNAME", "GIVEN", "M", 0.5, 1000.0);
    }

    // Sets the session as the reconcile step leaves it, with balInd true and the receipt fields as
    // text. Tests that want another receipt change these fields after this call and before
    // printFrom.
    app::FileMaintenanceMenu& openWithReceipt() {
        auto& menu = openReportMenu();
        session.applicMonth = "062005";
        session.diskFileName = "ABCD0506";
        session.balInd = true;
        store::Database db = store::openLoanDatabase(programDir());
        // Taken from the same database rather than typed in, so the agreement still holds when a
        // test adds loan rows before calling this.
        const diskette::GrandTotal agreed = diskette::grandTotalOf(db);
        session.balCount = agreed.rows;
        session.balGrandTotal = agreed.amount;
        session.prevSBRNum = "AB123";
        session.prevSBRAmt = "1000.50";
        session.prevSBREECnt = "25";
        session.prevSBRDate = "06/30/2005";
        return menu;
    }

    // Transmittal List is the option selected when the menu opens; afterwards the menu goes back
    // to the main menu.
    void printFrom(app::FileMaintenanceMenu& menu) {
        // Set up before the key press, so the expected move to the main menu is in place when
        // pressKey makes it.
        thenLeave<app::MainMenu>("MainMenu");
        menu.pressKey(Return);
        ui.verifyDone();
    }

    // Scripts the prompt the code shows when transreptbl already holds a row for this employer,
    // month and receipt number. The answer decides whether the form is shown.
    void expectReprintQuestion(Answer answer) {
        ui.expectMsg(
            "Transmittal for report for this SBR/TR number has already beenprinted.  Would you like to "
            "reprint?",
            Buttons::YesNo, Icon::None, "Transmittal Report", answer);
    }

    // Reads every column of transreptbl in insertion order as strings: text quoted as 'x', numbers
    // through plainNumber. So 1000.50 reads back as 1000.5 and 1.0 as 1. A fresh connection sees
    // only what the code committed.
    Table table() {
        store::Database db = store::openLoanDatabase(programDir());
        store::Recordset rs = store::Recordset::open(db, "SELECT * FROM transreptbl ORDER BY rowid");
        Table rows;
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::string> row;
            for (const std::string& column : rs.columnNames()) {
                const store::Value& v = rs.field(column);
                row.push_back(v.isText() ? "'" + v.asText() + "'" : text::plainNumber(v.asDouble()));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::vector<std::string> formLines(std::size_t report = 0) {
        return testing::pageLines(ui.reports().at(report));
    }
};

// One row results, holding in order the employer number, month, receipt number, completed file
// name, employee count, amount, date paid and a printed flag of 1.
TEST_F(Transmittal, FirstPrintingRecordsTheSubmissionAndShowsTheForm) {
    auto& menu = openWithReceipt();
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(menu);

    // The stored file name is upper-cased, while session.diskFileName below keeps '.txt' in lower
    // case.
    EXPECT_EQ(table(), (Table{{"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "25", "1000.5",
                               "'06/30/2005'", "1"}}));
    ASSERT_EQ(ui.reports().size(), 1u);
    // The name the diskette file was given, without its ".txt".
    EXPECT_EQ(ui.reports()[0].saveName, "ABCD0506 Transmittal Report");
    // The form is saved in the program folder, beside the database.
    EXPECT_EQ(ui.reports()[0].saveFolder, programDir().string());
    // The heading joins the name, padded to 30, with the cased address lines and the telephone
    // using CR. The ID number is split 2-7-1 and the month shown as MM-YYYY.
    std::vector<std::string> lines = formLines();
    const std::vector<std::string> expected = {
        "ABCD TRADING                  \r12 Main Street\rManila\r555-1234",
        "Transmittal List",
        "File Name   (XXXXYYMM) | : | ABCD0506.TXT",
        "ER ID No. | : | 12-3456789-0",
        "Billing Month (MM-YYYY) | : | 06-2005",
        "Total No. of Records | : | 25",
        "Remittance",
        "Total Amount Paid | : | 1,000.50",
        "Trans/SBR No. (Attached 2 photocopies) | : | AB123",
        "Date Paid | : | 06/30/2005",
        "CERTIFIED CORRECT:",
        "Company Authorized Representative",
        "(Signed Over Printed Name)",
        "To Be Filled Up By KOR Personnel",
        "Received By | :",
        "Printed Name",
        ":",
        "Signature",
        ":",
        "Date",
        "Remarks :",
        "Diskette Returned To ER:",
        "Received By | :",
        "Printed Name",
        ":",
        "Signature",
        ":",
        "Date",
        "Other Documents :  | (Specify)",
        "Diskette | Invalid Entries | Transmittal/Receipts",
    };
    EXPECT_EQ(lines, expected);

    // Printing leaves the completed name and both cased address lines in the session as well as on
    // the form.
    EXPECT_EQ(session.diskFileName, "ABCD0506.txt");
    EXPECT_EQ(session.employerAddressText, text::leftJustify("12 Main Street", 30));
    EXPECT_EQ(session.employerAddress2Text, text::leftJustify(" Manila", 30));
    EXPECT_FALSE(menu.isLoaded()) << "back to the main menu";
}

// One run per answer to the reprint question. printed says whether a second form should appear.
struct ReprintCase {
    const char* what;
    Answer answer;
    bool printed;
};

// Each round prints once, then opens again with changed entries and a lower-case, space-padded
// copy of the receipt number. That copy still matches the stored row, so the question is asked.
// Either answer leaves the table untouched. The table is emptied at the end so the next round
// starts with a first printing.
TEST_F(Transmittal, ReprintIsAskedAndShowsTheRecordedValuesOrNothing) {
    const ReprintCase cases[] = {{"No", Answer::No, false}, {"Yes", Answer::Yes, true}};
    for (const ReprintCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui.expectReport("Transmittal Report", kPrint);
        printFrom(openWithReceipt());
        Table before = table();
        std::size_t shown = ui.reports().size();

        // The entries change; the receipt's number stays, typed in lower case this time.
        auto& again = openWithReceipt();
        // Trimmed and upper-cased before the lookup, which is why it finds the row stored as
        // AB123.
        session.prevSBRNum = "ab123 ";
        session.prevSBRAmt = "2000";
        session.prevSBREECnt = "30";
        session.prevSBRDate = "07/01/2005";
        expectReprintQuestion(c.answer);
        if (c.printed) ui.expectReport("Transmittal Report", kPrint);
        printFrom(again);

        EXPECT_EQ(table(), before);
        ASSERT_EQ(ui.reports().size(), shown + (c.printed ? 1 : 0));
        if (c.printed) {
            std::vector<std::string> lines = formLines(shown);
            for (const char* line :
                 {"Total No. of Records | : | 25", "Total Amount Paid | : | 1,000.50",
                  "Date Paid | : | 06/30/2005", "Trans/SBR No. (Attached 2 photocopies) | : | AB123"})
                EXPECT_TRUE(testing::hasLine(lines, line)) << line;
            // Yes also copies the recorded values back over the session's entries, so later steps
            // see what was printed.
            EXPECT_EQ(session.prevSBREECnt, "25");
            EXPECT_EQ(session.prevSBRAmt, "1000.50");
            EXPECT_EQ(session.prevSBRDate, "06/30/2005");
        }
        store::Database db = store::openLoanDatabase(programDir());
        db.execute("DELETE FROM transreptbl");
    }
}

// A different receipt number in the same month is not a reprint. There is no question, and a
// second row is added with the upper-cased number and the other entries unchanged.
TEST_F(Transmittal, AnotherReceiptForTheSameMonthIsASecondRow) {
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(openWithReceipt());
    auto& again = openWithReceipt();
    session.prevSBRNum = "cd456";
    session.prevSBRAmt = "99.9";
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(again);
    EXPECT_EQ(
        table(),
        (Table{
            {"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "25", "1000.5", "'06/30/2005'", "1"},
            {"'1234567890'", "'062005'", "'CD456'", "'ABCD0506.TXT'", "25", "99.9", "'06/30/2005'", "1"}}));
}

// Entries the receipt screen left empty: the loan table's own count (not 0, which would tell
// the agency the diskette is empty), no amount, today's date.
TEST_F(Transmittal, EmptyEntriesRecordTheLoanCountNoAmountAndToday) {
    // A second loan row, so the recorded count of 2 is visibly the table's own count.
    addLoan("2234567890", "SURNAME", "GIVEN", "", 0.0, 200.0);
    auto& menu = openWithReceipt();
    // A bare name, which is completed to ABCD0506.TXT with the month.
    session.diskFileName = "ABCD";
    session.prevSBRAmt.clear();
    session.prevSBREECnt.clear();
    session.prevSBRDate.clear();
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(menu);
    // The count 2, an amount of 0 and the current date are recorded, then written back to the
    // session, with the amount as 0.00.
    EXPECT_EQ(
        table(),
        (Table{{"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "2", "0", "'12/07/2026'", "1"}}));
    EXPECT_EQ(session.prevSBREECnt, "2");
    EXPECT_EQ(session.prevSBRAmt, "0.00");
    EXPECT_EQ(session.prevSBRDate, "12/07/2026");
}

// A row for the same receipt whose printed flag is 0 still brings the reprint question. Yes
// overwrites its file name, count, amount and date with the current entries and sets the flag.
TEST_F(Transmittal, ARowRecordedButNotPrintedIsCompletedWithTheEntries) {
    {
        store::Database db = store::openLoanDatabase(programDir());
        db.execute(
            "INSERT INTO transreptbl VALUES ('1234567890', '062005', 'AB123', 'OLD.TXT', 1, 1.0, '', 0)");
    }
    auto& menu = openWithReceipt();
    expectReprintQuestion(Answer::Yes);
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(menu);
    EXPECT_EQ(table(), (Table{{"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "25", "1000.5",
                               "'06/30/2005'", "1"}}));
    EXPECT_TRUE(testing::hasLine(formLines(), "Total Amount Paid | : | 1,000.50"));
}

// The letter O makes the amount unparseable. The check runs before anything is recorded or shown,
// and the message quotes the text as typed.
TEST_F(Transmittal, AnAmountThatIsNotANumberIsRefusedAndNothingIsRecorded) {
    auto& menu = openWithReceipt();
    session.prevSBRAmt = "1O00.50";
    ui.expectMsg("The amount paid \"1O00.50\" is not a number.");
    menu.pressKey(Return);
    ui.verifyDone();
    EXPECT_TRUE(table().empty());
    EXPECT_TRUE(ui.reports().empty());
    EXPECT_TRUE(menu.isVisible()) << "the menu stays with its message";
}

// Not reconciled yet in this run: the receipt screen comes first, under its own caption. An
// agreeing OK records what was typed there; Cancel records and prints nothing.
TEST_F(Transmittal, WithoutAReconciledReceiptTheReceiptScreenComesFirst) {
    auto& menu = openWithReceipt();
    // Clearing balInd and the receipt entries makes the code open the receipt screen before any
    // form.
    session.balInd = false;
    session.prevSBRNum.clear();
    session.prevSBRAmt.clear();
    session.prevSBREECnt.clear();
    session.prevSBRDate.clear();
    // Types number, date, amount and count, with Return after each, then Return once more to
    // accept. The row below shows the number upper-cased, 06152005 stored as 06/15/2005, and the
    // typed count 0 replaced by the loan table's 1.
    ui.onModal<diskette::ReceiptScreen>("ReceiptScreen", [](diskette::ReceiptScreen& input) {
        EXPECT_EQ(input.caption, "KOR-TAV 2004");
        for (const char* entry : {"tr0001", "06152005", "1000.50", "0"}) {
            input.typeText(entry);
            input.pressKey(Return);
        }
        input.pressKey(Return);
    });
    ui.expectReport("Transmittal Report", kPrint);
    printFrom(menu);
    // An agreeing OK sets balInd, so later printings in the run skip the screen.
    EXPECT_TRUE(session.balInd);
    EXPECT_EQ(table(), (Table{{"'1234567890'", "'062005'", "'TR0001'", "'ABCD0506.TXT'", "1", "1000.5",
                               "'06/15/2005'", "1"}}));

    auto& again = openWithReceipt();
    session.balInd = false;
    session.prevSBRNum = "TR0002";
    // No report is scripted for this round, so the form must not be shown after Cancel.
    ui.onModal<diskette::ReceiptScreen>(
        "ReceiptScreen", [](diskette::ReceiptScreen& input) { input.click(input.cancelButton); });
    printFrom(again);
    EXPECT_EQ(table().size(), 1u) << "nothing recorded";
    EXPECT_EQ(ui.reports().size(), 1u) << "nothing printed";
    EXPECT_FALSE(again.isLoaded()) << "back to the main menu";
}

// The preview records the submission when the form goes out, not when it is shown: closed unprinted,
// nothing is recorded; its first printing records it, a second one from the same window nothing more.
TEST_F(Transmittal, OnlyAPrintingOrExportRecordsTheSubmission) {
    // No action is scripted, so the preview is only shown and closed.
    ui.expectReport("Transmittal Report");
    printFrom(openWithReceipt());
    EXPECT_TRUE(table().empty()) << "looked at and closed";

    const forms::ReportDocument& shown = ui.reports().at(0);
    // The callback the preview keeps for print or export. It is handed the output step, here one
    // that reports success, and returns whether that output went out.
    ASSERT_TRUE(shown.recordOutput);
    // The second call from the same window finds the row already printed and leaves it as it is.
    for (int printing = 1; printing <= 2; ++printing) {
        SCOPED_TRACE(printing);
        EXPECT_TRUE(shown.recordOutput([] { return true; }));
        EXPECT_EQ(table(), (Table{{"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "25", "1000.5",
                                   "'06/30/2005'", "1"}}));
    }
}

// One transaction holds the recording and the output: an output that did not go out, or failed,
// leaves the table as it was, whatever was recorded before; one that went out records a first
// printing and completes a row recorded unprinted, and a reprint changes nothing.
TEST_F(Transmittal, TheRecordStandsOnlyWhenTheOutputWentOut) {
    enum class Output { WentOut, Cancelled, Failed };
    enum class Before { Nothing, Unprinted, Printed };
    const Table entries = {
        {"'1234567890'", "'062005'", "'AB123'", "'ABCD0506.TXT'", "25", "1000.5", "'06/30/2005'", "1"}};
    const Table unprinted = {{"'1234567890'", "'062005'", "'AB123'", "'OLD.TXT'", "1", "1", "''", "0"}};
    const Table printed = {{"'1234567890'", "'062005'", "'AB123'", "'OLD.TXT'", "1", "1", "''", "1"}};
    struct Case {
        Before before;
        Output output;
        Table after;
    };
    const Case cases[] = {
        {Before::Nothing, Output::WentOut, entries},
        {Before::Nothing, Output::Cancelled, {}},
        {Before::Nothing, Output::Failed, {}},
        {Before::Unprinted, Output::WentOut, entries},
        {Before::Unprinted, Output::Cancelled, unprinted},
        {Before::Unprinted, Output::Failed, unprinted},
        {Before::Printed, Output::WentOut, printed},
        {Before::Printed, Output::Failed, printed},
    };
    openWithReceipt();
    // The row is prepared once from the session with a fixed current date. It is then recorded
    // against each starting state, with the lambda standing for the printing and throwing to play
    // a failed output.
    const TransmittalRow row = prepareTransmittal(session, {2026, 12, 7});
    for (const Case& c : cases) {
        // The trace tag's tens digit is the starting state and its units digit the output, as the
        // enums number them.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.output));
        store::Database db = store::openLoanDatabase(programDir());
        // Each case starts from an empty table, plus the old row flagged 1 or 0 when the case asks
        // for one.
        db.execute("DELETE FROM transreptbl");
        if (c.before != Before::Nothing)
            db.execute(
                "INSERT INTO transreptbl VALUES ('1234567890', '062005', 'AB123', 'OLD.TXT', 1, 1.0, '', ?)",
                {std::int64_t{c.before == Before::Printed ? 1 : 0}});
        auto output = [&] {
            if (c.output == Output::Failed) throw std::runtime_error("disk full");
            return c.output == Output::WentOut;
        };
        // A failure escapes recordTransmittal after the rollback. Otherwise it returns whether the
        // output went out.
        if (c.output == Output::Failed)
            EXPECT_THROW(recordTransmittal(db, row, output), std::runtime_error);
        else
            EXPECT_EQ(recordTransmittal(db, row, output), c.output == Output::WentOut);
        // Closed before table() opens its own connection to read.
        db.close();
        EXPECT_EQ(table(), c.after);
    }
}

}  // namespace
}  // namespace tav::reports
