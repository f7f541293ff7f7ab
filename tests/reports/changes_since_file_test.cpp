/*
 * Tests Report Generation's Changes Since Last File, which compares the current loan table with a
 * diskette file. The fixture inserts loans, writes a diskette file into the program folder and
 * BACKUP, then changes the table. The report's rows and its before, after and difference totals
 * are then read back. The tests cover accepting the newest BACKUP file, declining it and picking
 * another in the chooser, an empty BACKUP, and a table that matches the file. A separate test
 * checks how newestDisketteFile picks the newest text file.
 */
#include "reports/changes_since_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "billing/source_file_chooser.h"
#include "diskette/disk_writer.h"
#include "reports/report_fixture.h"
#include "support/temp_folder.h"

namespace tav::reports {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;

using Lines = std::vector<std::vector<std::string>>;

class ChangesSinceLastFile : public testing::ReportMenuFixture {
  protected:
    // The loan amount is fixed at 15000, the middle initial is empty and remarks is one blank.
    // Penalty and paid vary, and these are the figures the comparison reports.
    void loan(const char* kor, const char* surname, const char* given, const char* type, const char* date,
              double penalty, double paid) {
        store::Database db = store::openLoanDatabase(programDir());
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, '', ?, ?, 15000, ?, ?, ' ')",
            {kor, surname, given, type, date, penalty, paid});
    }

    void execute(const std::string& sql) { store::openLoanDatabase(programDir()).execute(sql); }

    // The diskette file of the table as it stands, into the program folder and BACKUP.
    void generate(const std::string& name) {
        store::Database db = store::openLoanDatabase(programDir());
        // The write must report Written. ASSERT_EQ inside a helper returns only from the helper,
        // so the calling test carries on even after a failed write.
        const diskette::DisketteResult written = diskette::writeDisketteFile(
            db, {"1234567897", "ACME TRADING", "062005", name, programDir(), std::nullopt, true});
        ASSERT_EQ(written.kind, diskette::DisketteResult::Kind::Written) << written.message;
    }

    // Last month's file, then this month's three changes: a payment changed, a member gone, a
    // loan added to a member the file has.
    void monthWithThreeChanges() {
        loan("1234567897", "REYES", "ANA", "S", "01/10/05", 0, 450.00);
        loan("0102030405", "DELA CRUZ", "JUAN", "S", "03/15/04", 10.00, 100.00);
        // These three loans go into the file; everything after this line changes only the table.
        loan("2345678904", "SANTOS", "MARIA", "C", "0", 0, 200.00);
        generate("ACME0506.txt");
        // REYES paid goes from 450 to 500, which gives the Changed row with a difference of 50.
        execute("UPDATE tavtrndat SET amountpaid = 500 WHERE korno = '1234567897'");
        // Deleting DELA CRUZ gives Gone member rows, one for each of its non-zero amounts: penalty
        // 10.00 and paid 100.00.
        execute("DELETE FROM tavtrndat WHERE korno = '0102030405'");
        // This is a second loan for a KOR number the file already has, entered in lower case. The
        // report shows it as SANTOS, MARIA and type S.
        loan("2345678904", "santos", "maria", "s", "02/01/05", 0, 300.00);
    }

    // Report Generation, Changes Since Last File; the month is asked once a run, before anything
    // else the option shows, so the test says it first (thenMonth).
    void chooseChanges() {
        // The option is reached through employerOption and OK. The month prompt and the messages
        // must be queued before this call.
        auto& menu = openReportMenu();
        menu.click(menu.employerOption);
        menu.click(menu.okButton);
        ui.verifyDone();
    }

    // Copies every cell, row by row in column order, so whole rows can be compared with one
    // EXPECT_EQ.
    static Lines rowsOf(const forms::ReportDocument& doc) {
        Lines lines;
        for (std::size_t i = 0; i < doc.data.rowCount(); ++i) {
            std::vector<std::string> line;
            for (std::size_t c = 0; c < doc.data.columns().size(); ++c) line.push_back(doc.data.at(i, c));
            lines.push_back(line);
        }
        return lines;
    }

    // Builds four rows of before, after and difference from keys such as "paid.before". The at()
    // call throws if the report lacks a key.
    static Lines totalsOf(const forms::ReportDocument& doc) {
        Lines lines;
        for (const char* key : {"records", "penalty", "paid", "total"}) {
            std::vector<std::string> line;
            for (const char* side : {".before", ".after", ".difference"})
                line.push_back(doc.values.at(std::string(key) + side));
            lines.push_back(line);
        }
        return lines;
    }
};

// An amount that is zero on both sides gives no row, which is why the new SANTOS loan has no
// penalty row. The difference is after minus before, with an empty side counted as 0: 0 - 10 =
// -10.
const Lines kThreeChanges = {
    {"New loan", "23-4567890-4", "SANTOS, MARIA", "S 02/01/05", "Amount Paid", "", "300.00", "300.00"},
    {"Gone member", "01-0203040-5", "DELA CRUZ, JUAN", "S 03/15/04", "Penalty Amount", "10.00", "", "-10.00"},
    {"Gone member", "01-0203040-5", "DELA CRUZ, JUAN", "S 03/15/04", "Amount Paid", "100.00", "", "-100.00"},
    {"Changed", "12-3456789-7", "REYES, ANA", "S 01/10/05", "Amount Paid", "450.00", "500.00", "50.00"},
};
// Records stay at 3, because one loan went and one came. Paid goes from 450 + 100 + 200 = 750 to
// 500 + 200 + 300 = 1,000. Total is penalty plus paid, so 760 becomes 1,000 and the difference is
// 240.
const Lines kThreeChangesTotals = {
    {"3", "3", "0"},
    {"10.00", "0.00", "-10.00"},
    {"750.00", "1,000.00", "250.00"},
    {"760.00", "1,000.00", "240.00"},
};

TEST_F(ChangesSinceLastFile, NamesExactlyTheAddedTheGoneAndTheChangedLoanWithTheirFigures) {
    monthWithThreeChanges();
    thenMonth("062005");
    // Answering Yes compares with the newest BACKUP file without opening the chooser.
    ui.expectMsg(
        "Compare the loan table with ACME0506.txt, the newest diskette file in BACKUP?\r"
        "No chooses another file.",
        Buttons::YesNo, Icon::Question, "Changes Since Last File", Answer::Yes);
    ui.expectReport("Changes Since Last File");
    chooseChanges();

    ASSERT_EQ(ui.reports().size(), 1u);
    const forms::ReportDocument& doc = ui.reports()[0];
    EXPECT_EQ(rowsOf(doc), kThreeChanges);
    EXPECT_EQ(totalsOf(doc), kThreeChangesTotals);
    // The title counts each kind of change, one new, one gone and one changed.
    EXPECT_NE(doc.title.find("The loan table against ACME0506.txt: 1 new, 1 gone, 1 changed"),
              std::string::npos)
        << doc.title;
}

// No: the chooser opens on BACKUP, and the file picked there is the one compared.
TEST_F(ChangesSinceLastFile, AnotherFileIsPickedInTheChooser) {
    monthWithThreeChanges();
    // ACME0507.txt is written after the changes, so it matches the table and alone would show
    // nothing.
    generate("ACME0507.txt");  // the newest, the same loans as the table
    // Moving ACME0506.txt a day back makes ACME0507.txt the newer file whatever the timestamp
    // resolution.
    fs::last_write_time(
        programDir() / "BACKUP" / "ACME0506.txt",
        fs::last_write_time(programDir() / "BACKUP" / "ACME0507.txt") - std::chrono::hours(24));
    thenMonth("062005");
    ui.expectMsg(
        "Compare the loan table with ACME0507.txt, the newest diskette file in BACKUP?\r"
        "No chooses another file.",
        Buttons::YesNo, Icon::Question, "Changes Since Last File", Answer::No);
    // The chooser opens on BACKUP and selects ACME0506.txt by its list index. The report therefore
    // gives the same rows as the first test.
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [this](billing::SourceFileChooser& chooser) {
        EXPECT_EQ(chooser.caption, "Changes Since Last File");
        EXPECT_EQ(chooser.fileList.path(), programDir() / "BACKUP");
        const auto& items = chooser.fileList.items;
        const auto at = std::find(items.begin(), items.end(), "ACME0506.txt");
        ASSERT_NE(at, items.end());
        chooser.fileList.setListIndex(static_cast<int>(at - items.begin()));
        chooser.click(chooser.okButton);
    });
    ui.expectReport("Changes Since Last File");
    chooseChanges();
    ASSERT_EQ(ui.reports().size(), 1u);
    EXPECT_EQ(rowsOf(ui.reports()[0]), kThreeChanges);
    // Nothing was imported: the table is as it was.
    store::Statement count = store::openLoanDatabase(programDir()).prepare("SELECT COUNT(*) FROM tavtrndat");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 3);
}

TEST_F(ChangesSinceLastFile, TheSameLoansOrNoFileAreSaid) {
    loan("1234567897", "REYES", "ANA", "S", "01/10/05", 0, 450.00);
    // No file in BACKUP: the chooser, which the clerk cancels.
    thenMonth("062005");
    // With BACKUP empty, an information message comes first and then the chooser. Cancelling it
    // ends the run with no report.
    ui.expectMsg("There is no diskette file in BACKUP.\rChoose the file to compare with.", Buttons::OK,
                 Icon::Information, "Changes Since Last File");
    ui.onModal<billing::SourceFileChooser>("SourceFileChooser", [](billing::SourceFileChooser& chooser) {
        chooser.click(chooser.cancelButton);
    });
    chooseChanges();

    generate("ACME0506.txt");
    // Upper case in the table is no change: the file carries none.
    execute("UPDATE tavtrndat SET surname = 'reyes'");
    ui.expectMsg(
        "Compare the loan table with ACME0506.txt, the newest diskette file in BACKUP?\r"
        "No chooses another file.",
        Buttons::YesNo, Icon::Question, "Changes Since Last File", Answer::Yes);
    // Identical loans give this message and no report.
    ui.expectMsg("The loan table holds the same loans as ACME0506.txt.", Buttons::OK, Icon::Information,
                 "Changes Since Last File");
    chooseChanges();
    EXPECT_TRUE(ui.reports().empty());
}

TEST(NewestDisketteFile, IsTheTextFileChangedLastInAnyCase) {
    // The folder is named after the process id and emptied first, so files left from earlier runs
    // don't count.
    const fs::path folder = fs::temp_directory_path() / ("tav-newest-" + std::to_string(tav::testing::processId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // An empty folder and a missing folder both give nullopt.
    EXPECT_EQ(newestDisketteFile(folder), std::nullopt);
    EXPECT_EQ(newestDisketteFile(folder / "missing"), std::nullopt);
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        int hoursAgo;
    } files[] = {
        {"ACME0505.txt", 48}, {"ACME0506.TXT", 24}, {"tavtrndat-000001.db", 1}, {"ACME0504.txt", 72}};
    for (const auto& f : files) {
        std::ofstream(folder / f.name) << "x";
        fs::last_write_time(folder / f.name, now - std::chrono::hours(f.hoursAgo));
    }
    fs::create_directory(folder / "newer.txt");  // a folder is no file
    EXPECT_EQ(newestDisketteFile(folder), folder / "ACME0506.TXT");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tav::reports
