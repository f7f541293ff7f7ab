/*
 * Runs kortav's monthly commands (generate, restore, listing, transmittal and history) through
 * CliFixture, with a guest password-file login put in front of each command. Each test imports a
 * billing fixture, runs a command, and checks the exit code, the exact standard output and error,
 * and the files left behind. A refused command is shown to change nothing by comparing snapshot()
 * taken before and after the run. PDFs are checked through the text pdftotext prints, and the loan
 * database is opened directly to compare the stored rows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "store/schema.h"
#include "support/table_rows.h"
#include "text/strings.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

// The constructor registers the employer and builds a guest:tulip password-file login, so every
// test can log in at once; run() puts that login in front of any command it is given.
class MonthCommands : public CliFixture {
  protected:
    MonthCommands() {
        registerEmployer();
        login_ = {"--password-file", passwordFile("guest:tulip").string()};
    }
    Outcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), login_.begin(), login_.end());
        return kortav(args);
    }
    // A fatal ASSERT inside this void helper ends only the helper, not the test, so the test's
    // later checks still run and report their own failures.
    void import(const std::string& fixture) const {
        const Outcome imported = run({"import", data(fixture).string()});
        ASSERT_EQ(imported.exit, 0) << imported.err;
    }
    // Returns transreptbl in rowid order, so index 1 is the second transmittal recorded. The
    // database is opened on each call, so each read sees what the last command committed.
    std::vector<std::vector<std::string>> transmittals() const {
        store::Database db = store::openLoanDatabase(programDir());
        return testing::tableRows(db, "SELECT * FROM transreptbl ORDER BY rowid");
    }
    // Returns the PDF's text as pdftotext -layout prints it on standard output, with the path
    // wrapped in single quotes for the shell. If popen fails the text is empty, and every later
    // find() check on it fails.
    static std::string pdfText(const fs::path& pdf) {
        std::string text;
        if (FILE* p = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
            char buf[4096];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
            pclose(p);
        }
        return text;
    }

    // Login options built once in the constructor and reused by every run().
    std::vector<std::string> login_;
};

TEST_F(MonthCommands, GenerateWritesTheFileAndItsCopiesAndSaysWhere) {
    import("billing_registered.txt");
    const Outcome gen = run({"generate", "--month", "062005", "--sbr", "tr0001", "--date", "06152005",
                             "--amount", "3,134.70", "--reconciling", "25", "--fee"});
    EXPECT_EQ(gen.exit, 0) << gen.err;
    EXPECT_EQ(gen.err, "");
    const fs::path file = programDir() / "ACME0506.txt";
    EXPECT_EQ(gen.out,
              "TAV Diskette has been generated.\nNet amount: 3,159.70\nRecords: 4, penalty 123.95, amount "
              "paid 3,010.75\nWritten: " +
                  file.string() + "\nCopied:  " + (programDir() / "BACKUP" / "ACME0506.txt").string() +
                  "\nCopied:  " + (disketteDir() / "ACME0506.TXT").string() + "\n");
    const std::string bytes = readFile(file);
    // The file opens with a 48-byte header line and closes with a 25-byte trailer line, each
    // ending in CRLF.
    EXPECT_EQ(bytes.substr(0, 48), "001234567897ACME TRADING                  0506\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 25), "99000400001239500301075\r\n");
    // Both copies must match the written file byte for byte.
    EXPECT_EQ(readFile(programDir() / "BACKUP" / "ACME0506.txt"), bytes);
    EXPECT_EQ(readFile(disketteDir() / "ACME0506.TXT"), bytes);
    // Nothing was paid in between: the file holds the billing file's loans, figure for figure.
    const Outcome same = kortav({"diff", data("billing_registered.txt").string(), file.string()});
    EXPECT_EQ(same.exit, 0) << same.out;
    EXPECT_NE(same.out.find("The files hold the same loans."), std::string::npos) << same.out;
}

// A receipt the screen would not accept writes nothing, with the screen's message.
TEST_F(MonthCommands, RefusedReceiptsWriteNothing) {
    import("billing_registered.txt");
    // The accepted receipt. Each case below either replaces one option's value in it or, when the
    // case's value is null, drops that option.
    const std::vector<std::string> good{"--month", "062005",   "--sbr",    "TR0001",
                                        "--date",  "06152005", "--amount", "3134.70"};
    struct Case {
        const char* option;
        const char* value;
        int exit;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"--amount", "3134.69", 1,
         "SBR Amount not equal to the input.\nTAV Diskette not generated.\n"
         "The rows total 3,134.70; the amount entered is 3,134.69, 0.01 less than the rows.\n"},
        {"--amount", "3134.71", 1,
         "SBR Amount not equal to the input.\nTAV Diskette not generated.\n"
         "The rows total 3,134.70; the amount entered is 3,134.71, 0.01 more than the rows.\n"},
        {"--amount", "abc", 1,
         "SBR Amount not equal to the input.\nTAV Diskette not generated.\n"
         "The rows total 3,134.70; the amount entered is \"abc\", which is not a number.\n"},
        {"--date", "12312999", 1, "SBR Date should not be greater than current date.\n"},
        {"--date", "13452005", 1, "Invalid date.\nInvalid date\n"},
        {"--date", "0615205", 1, "Please enter date in (mmddyyyy) format.\nInvalid date\n"},
        {"--month", "132005", 1, "You entered an invalid applicable month.\n"},
        {"--month", "0620051", 1, "You entered an invalid applicable month.\n"},
        {"--month", "1204", 1, "You entered an invalid applicable month.\n"},
        {"--sbr", "TR0001234", 1, "The SBR Number holds at most 8 characters.\n"},
        {"--month", nullptr, 2, "kortav generate: --month is required (see kortav generate --help)\n"},
    };
    // Rebuilds the arguments from good as option/value pairs. A null value skips the option, so
    // the required-option usage error (exit 2) appears. Any other value replaces only that
    // option's value, and every other option keeps good's value.
    for (const Case& c : cases) {
        std::vector<std::string> args{"generate"};
        for (std::size_t i = 0; i < good.size(); i += 2) {
            if (good[i] == c.option && c.value == nullptr) continue;
            args.push_back(good[i]);
            args.push_back(good[i] == c.option ? c.value : good[i + 1]);
        }
        // Taken right before each run, so every case must leave each file exactly as it found it
        // and print nothing on standard output.
        const auto before = snapshot();
        const Outcome gen = run(args);
        EXPECT_EQ(gen.exit, c.exit) << c.option << " " << (c.value ? c.value : "");
        EXPECT_EQ(gen.err, c.err) << c.option;
        EXPECT_EQ(gen.out, "");
        EXPECT_EQ(snapshot(), before) << c.option;
    }
    // Asking for both --fee and --misclassified is a usage error (exit 2), not a refusal with exit
    // 1.
    const Outcome both = run({"generate", "--month", "062005", "--sbr", "TR1", "--date", "06152005",
                              "--amount", "3134.70", "--reconciling", "5", "--fee", "--misclassified"});
    EXPECT_EQ(both.exit, 2);
    // A refused login exits 1 with the login message. After all the runs above, no diskette file
    // exists in the program folder.
    const Outcome wrongUser =
        kortav({"--password-file", passwordFile("guest:wrong").string(), "generate", "--month", "062005",
                "--sbr", "TR1", "--date", "06152005", "--amount", "3134.70"});
    EXPECT_EQ(wrongUser.exit, 1);
    EXPECT_EQ(wrongUser.err, "You are not allowed to enter this system.\n");
    EXPECT_FALSE(fs::exists(programDir() / "ACME0506.txt"));
}

// Totals the trailer cannot hold: the writer's refusal, and no file anywhere.
TEST_F(MonthCommands, AFileThatCannotBeWrittenExactlyIsRefusedWhole) {
    // Builds a header and eleven detail lines that differ only in the two digits appended after
    // 1001020304, from 10 through 20. The import accepts them, but generate must refuse to write
    // and must leave every file unchanged.
    std::string bytes = "001234567897ACME TRADING                  0506\r\n";
    for (int i = 0; i < 11; ++i)
        bytes += "1001020304" + std::to_string(10 + i) +
                 "DELA CRUZ      JUAN           A S04031500500000000009999999 H\r\n";
    writeFile(root / "big.txt", bytes);
    const Outcome imported = run({"import", (root / "big.txt").string()});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    const auto before = snapshot();
    // The expected error names the amount paid total rather than an amount mismatch, and nothing
    // reaches standard output.
    const Outcome gen = run(
        {"generate", "--month", "062005", "--sbr", "TR1", "--date", "06152005", "--amount", "1099999.89"});
    EXPECT_EQ(gen.exit, 1);
    EXPECT_NE(gen.err.find("amount paid total"), std::string::npos) << gen.err;
    EXPECT_EQ(gen.out, "");
    EXPECT_EQ(snapshot(), before);
}

// With the diskette folder removed, generate still writes the program-folder file and its BACKUP
// copy first. It then exits 1, naming the missing folder on the second line of the error.
TEST_F(MonthCommands, AMissingDisketteIsReportedAfterTheKeptCopies) {
    import("billing_registered.txt");
    fs::remove(disketteDir());
    const Outcome gen =
        run({"generate", "--month", "062005", "--sbr", "TR1", "--date", "06152005", "--amount", "3134.70"});
    EXPECT_EQ(gen.exit, 1);
    EXPECT_EQ(gen.err, "Drive not ready.\n" + disketteDir().string() + "\n");
    EXPECT_TRUE(fs::exists(programDir() / "ACME0506.txt"));
    EXPECT_TRUE(fs::exists(programDir() / "BACKUP" / "ACME0506.txt"));
}

// A diskette copy that fails (here a folder stands where the file would go) is said with its error
// number and the system's words, and the run does not end as a success.
TEST_F(MonthCommands, ADisketteCopyThatFailsIsReportedWithItsError) {
    import("billing_registered.txt");
    // The folder takes the lower-case name, while the diskette copy is named ACME0506.TXT. The
    // expected failure shows the copy lands on that existing entry. 21 is EISDIR, and the second
    // line of the error is its system text.
    fs::create_directory(disketteDir() / "acme0506.txt");
    const Outcome gen =
        run({"generate", "--month", "062005", "--sbr", "TR1", "--date", "06152005", "--amount", "3134.70"});
    EXPECT_EQ(gen.exit, 1);
    EXPECT_EQ(gen.err, "Error 21 in Copying file\nIs a directory\n");
    // The failed copy leaves the folder in place.
    EXPECT_TRUE(fs::is_directory(disketteDir() / "acme0506.txt"));
}

// Generate's BACKUP copy is restored by its bare file name after a header-only import has emptied
// the table. The restored rows must equal those read just after generation, including the blank
// remarks.
TEST_F(MonthCommands, AGeneratedBackupRestoresByItsName) {
    import("billing_registered.txt");
    ASSERT_EQ(
        run({"generate", "--month", "062005", "--sbr", "TR1", "--date", "06152005", "--amount", "3134.70"})
            .exit,
        0);
    store::Database db = store::openLoanDatabase(programDir());
    // A remark the billing file left out comes back as the blank the writer put in its place.
    const auto rows = testing::tableRows(
        db, "SELECT korno, surname, penaltyamount, amountpaid, trim(remarks) FROM tavtrndat");
    // Closed before the next import, so the test holds no open connection while later commands
    // change the table.
    db.close();
    import("billing-header-and-trailer-only.txt");
    const Outcome restored = run({"restore", "ACME0506.txt"});
    EXPECT_EQ(restored.exit, 0) << restored.err;
    // rfind at position 0 is a starts-with check; the rest of the line names where the rows came
    // from.
    EXPECT_EQ(restored.out.rfind("Restore Backup Done.\n4 loan rows from ", 0), 0u) << restored.out;
    store::Database again = store::openLoanDatabase(programDir());
    EXPECT_EQ(testing::tableRows(
                  again, "SELECT korno, surname, penaltyamount, amountpaid, trim(remarks) FROM tavtrndat"),
              rows);
}

// An empty table makes listing exit 1 and write no PDF. After the real import, all four rows are
// written, and the PDF's text is then checked.
TEST_F(MonthCommands, ListingWritesEveryRowToPdf) {
    const fs::path pdf = root / "list.pdf";
    import("billing-header-and-trailer-only.txt");
    const Outcome empty = run({"listing", "--month", "062005", "--pdf", pdf.string()});
    EXPECT_EQ(empty.exit, 1);
    EXPECT_EQ(empty.err, "There is nothing to print, \nthe dabase is empty.)\n");
    EXPECT_FALSE(fs::exists(pdf));

    import("billing_registered.txt");
    const Outcome listing = run({"listing", "--month", "062005", "--pdf", pdf.string()});
    EXPECT_EQ(listing.exit, 0) << listing.err;
    EXPECT_EQ(listing.out, "Employee List: 4 loan rows written to " + pdf.string() + "\n");
    const std::string text = pdfText(pdf);
    // The PDF shows the employer number with dashes (12-3456789-7) and the month as 06-2005,
    // although the options give 062005.
    for (const char* expected : {"BILLING MONTH : 06-2005", "EMPLOYER NO : 12-3456789-7",
                                 "DELA CRUZ, JUAN A.", "04-0506070-8", "TOTAL AMOUNT PAID =", "3,134.70"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The first printing records the submission; a later one for the same SBR/TR number prints what
// was recorded, even after the rows have changed; a PDF that cannot be written records nothing.
TEST_F(MonthCommands, TransmittalRecordsOnceAndReprintsTheStoredValues) {
    import("billing_registered.txt");
    const fs::path pdf = root / "tr.pdf";
    // A PDF path inside a folder that does not exist cannot be written. The command exits 1 and no
    // transmittal row is stored.
    const Outcome unwritable =
        run({"transmittal", "--month", "062005", "--sbr", "ab123", "--date", "06152005", "--amount",
             "3134.70", "--pdf", (root / "none" / "tr.pdf").string()});
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_TRUE(transmittals().empty());

    const Outcome first = run({"transmittal", "--month", "062005", "--sbr", "ab123", "--date", "06152005",
                               "--amount", "3134.70", "--pdf", pdf.string()});
    EXPECT_EQ(first.exit, 0) << first.err;
    // The SBR entered as ab123 is stored upper-cased. The amount is stored as 3134.7 and the date
    // as 06/15/2005, together with the diskette file name and the record count 4.
    const std::vector<std::vector<std::string>> recorded = {
        {"1234567897", "062005", "AB123", "ACME0506.TXT", "4", "3134.7", "06/15/2005", "1"}};
    EXPECT_EQ(transmittals(), recorded);
    std::string text = pdfText(pdf);
    for (const char* expected : {"ACME0506.TXT", "12-3456789-7", "06-2005", "3,134.70", "AB123", "06/15/2005",
                                 "12 Main Street", "Makati"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // Another month's rows: the same receipt number prints the recorded figures.
    std::string bytes = readFile(data("billing_registered.txt"));
    // Raises one row's figure and changes the trailer to match, so the changed file's rows total
    // 3,234.70, which is 100.00 above the recorded 3,134.70.
    bytes.replace(bytes.find("0000000 H"), 9, "0010000 H");
    bytes.replace(bytes.find("99000400001239500301075"), 23, "99000400001239500311075");
    writeFile(root / "changed.txt", bytes);
    ASSERT_EQ(run({"import", (root / "changed.txt").string()}).exit, 0);
    // Generate is run again so the diskette file holds the new rows; the reprint then compares
    // that file with its recorded figures.
    ASSERT_EQ(
        run({"generate", "--month", "062005", "--sbr", "AB123", "--date", "06202005", "--amount", "3234.70"})
            .exit,
        0);
    const Outcome reprint = run({"transmittal", "--month", "062005", "--sbr", "AB123", "--date", "06202005",
                                 "--amount", "3234.70", "--pdf", pdf.string()});
    EXPECT_EQ(reprint.exit, 0) << reprint.err;
    EXPECT_NE(reprint.out.find("has already been printed"), std::string::npos) << reprint.out;
    EXPECT_NE(
        reprint.out.find("The diskette file ACME0506.TXT holds 4 records and 3,234.70, not the 4 records and "
                         "3,134.70 of this Transmittal."),
        std::string::npos)
        << reprint.out;
    // The reprint adds no row and changes none.
    EXPECT_EQ(transmittals(), recorded);
    text = pdfText(pdf);
    EXPECT_NE(text.find("3,134.70"), std::string::npos) << text;
    EXPECT_EQ(text.find("3,234.70"), std::string::npos) << text;
    // The reprint keeps the recorded date even though 06202005 was given.
    EXPECT_NE(text.find("06/15/2005"), std::string::npos) << text;

    // A new receipt number is a second submission, with the figures of today's rows.
    ASSERT_EQ(run({"transmittal", "--month", "062005", "--sbr", "AB124", "--date", "06202005", "--amount",
                   "3234.70", "--pdf", pdf.string()})
                  .exit,
              0);
    // AB124 has not been recorded yet, so a second row is added, and its amount column holds the
    // current rows' 3234.7.
    ASSERT_EQ(transmittals().size(), 2u);
    EXPECT_EQ(transmittals()[1][5], "3234.7");
}

// The history of the month: the import under the billing file's month, the generation under the
// month given, each line after its time; --json gives the values as recorded.
TEST_F(MonthCommands, HistoryPrintsTheRecordedChangesOfAMonth) {
    import("billing_registered.txt");
    const Outcome gen = run({"generate", "--month", "062005", "--sbr", "TR0001", "--date", "06152005",
                             "--amount", "3134.70"});
    ASSERT_EQ(gen.exit, 0) << gen.err;
    // Each expected line is the text that follows the timestamp and its two spaces.
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;  // each after its "YYYY-MM-DD HH:MM:SS  "
    };
    // With no month given, history lists both the import, under the billing file's month 06-2004,
    // and the generation, under 06-2005. Giving 062004 lists only the import. A month with no
    // changes prints nothing and still exits 0.
    const Case cases[] = {
        {{},
         {"guest  06-2004  Imported  File: billing_registered.txt", "guest  06-2004  Imported  Rows: 0 -> 4",
          "guest  06-2004  Imported  Total: 0.00 -> 3,134.70", "guest  06-2005  Generated  File: ACME0506.txt",
          "guest  06-2005  Generated  Rows: 4", "guest  06-2005  Generated  Total: 3,134.70"}},
        {{"--month", "062004"},
         {"guest  06-2004  Imported  File: billing_registered.txt", "guest  06-2004  Imported  Rows: 0 -> 4",
          "guest  06-2004  Imported  Total: 0.00 -> 3,134.70"}},
        {{"--month", "012005"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"history"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome out = run(args);
        ASSERT_EQ(out.exit, 0) << out.err;
        std::vector<std::string> lines;
        // substr(21) drops the 19-character timestamp and the two spaces after it. Empty pieces,
        // such as the one after the final newline, are skipped.
        for (const std::string& line : text::split(out.out, '\n'))
            if (!line.empty()) lines.push_back(line.substr(21));
        EXPECT_EQ(lines, c.lines) << out.out;
    }
    const Outcome json = run({"history", "--month", "062005", "--json"});
    EXPECT_EQ(json.exit, 0);
    // The last JSON object before the closing bracket is the generation's total. Its loan fields
    // are blank and its new value is 3134.70, without the thousands comma.
    EXPECT_NE(json.out.find("\"user\":\"guest\",\"month\":\"062005\",\"change\":\"generate\",\"korno\":\"\","
                            "\"loantype\":\"\",\"dategranted\":\"\",\"name\":\"\",\"field\":\"total\","
                            "\"old\":\"\",\"new\":\"3134.70\"}]"),
              std::string::npos)
        << json.out;
    // An invalid month is refused with the same message that generate gives.
    const Outcome wrong = run({"history", "--month", "132005"});
    EXPECT_EQ(wrong.exit, 1);
    EXPECT_EQ(wrong.err, "You entered an invalid applicable month.\n");
}

}  // namespace
}  // namespace tav::cli
