/*
 * Tests of the describe and diff commands, run as separate processes through CliFixture. describe
 * reads one billing file and prints its header, rows, totals and trailer check, as text or JSON,
 * optionally masked. diff compares two files, or the loan table against a file, and lists new,
 * gone and changed loans with both sets of totals. Exit 0 means the files agree, 1 means they
 * differ or a file is refused, and 2 means wrong usage. The last fixture writes a lower-case
 * billing file and checks that describe and diff read it the same way import and generate do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "store/schema.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

class DescribeDiff : public CliFixture {};

// Member numbers as they appear in the data file, first bare and then hyphenated, so a masked run
// is checked against both forms.
const char* const kKorNumbers[] = {"0102030405",   "0203040506",   "0304050607",   "0405060708",
                                   "01-0203040-5", "02-0304050-6", "03-0405060-7", "04-0506070-8"};
const char* const kSurnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL"};

TEST_F(DescribeDiff, DescribePrintsHeaderRowsTotalsAndTrailer) {
    // describe needs no login: only the file path follows the command.
    const Outcome run = kortav({"describe", data("billing_registered.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The totals follow from the rows: penalty 123.95 plus amount paid 3,010.75 makes 3,134.70,
    // and the trailer line is checked against those figures.
    for (const char* expected :
         {"Employer: 12-3456789-7 ACME TRADING\n", "Billing month: 06-2004\n",
          "01-0203040-5  DELA CRUZ        JUAN             A   S  03/15/04      5,000      123.45         "
          "0.00  H\n",
          "03-0405060-7  PEÑA             JOSE             R   S  12/31/99        750        0.50        "
          "10.00",
          "04-0506070-8  O'NEIL           PATRICK              S              100,000        0.00     "
          "2,500.75",
          "Records: 4\nTotal penalty: 123.95\nTotal amount paid: 3,010.75\nTotal: 3,134.70\n",
          "Trailer (line 6): 4 records, penalty 123.95, amount paid 3,010.75: agrees with the rows.\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // Nothing of the program's own is made for a file read.
    EXPECT_FALSE(fs::exists(programDir() / "tavdata.db"));
}

TEST_F(DescribeDiff, MaskedRunsShowNoFullNumberOrSurname) {
    const fs::path changed = root / "changed.txt";
    std::string bytes = readFile(data("billing_registered.txt"));
    // Only the first "0000000 H" in the file is replaced, which the diff tests show to be Juan's
    // row: amount paid 0.00 becomes 5.00 and remark H becomes T, so the diff run has something to
    // print.
    bytes.replace(bytes.find("0000000 H"), 9, "0000500 T");
    writeFile(changed, bytes);
    const std::vector<std::vector<std::string>> runs = {
        {"describe", data("billing_registered.txt").string(), "--mask"},
        {"describe", "--json", "--mask", data("billing_registered.txt").string()},
        {"diff", "--mask", data("billing_registered.txt").string(), changed.string()},
    };
    for (const auto& args : runs) {
        const Outcome run = kortav(args);
        // describe exits 0 and the diff of a changed file exits 1, so both are accepted here.
        EXPECT_LE(run.exit, 1) << args[0];
        // The masked form of 01-0203040-5 must appear, which shows that rows are printed at all
        // and are not just left out.
        EXPECT_NE(run.out.find("**-****040-5"), std::string::npos) << run.out;
        for (const char* kor : kKorNumbers) EXPECT_EQ(run.out.find(kor), std::string::npos) << kor << run.out;
        for (const char* surname : kSurnames) EXPECT_EQ(run.out.find(surname), std::string::npos) << surname;
        EXPECT_EQ(run.out.find("JUAN"), std::string::npos);
    }
}

TEST_F(DescribeDiff, JsonCarriesTheSameValues) {
    const Outcome run = kortav({"describe", "--json", data("billing_registered.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    for (const char* expected :
         {"\"header\":{\"employer\":\"1234567897\",\"employerName\":\"ACME TRADING\",\"month\":\"06-2004\"}",
          "{\"line\":2,\"korno\":\"01-0203040-5\",\"surname\":\"DELA "
          "CRUZ\",\"givenname\":\"JUAN\",\"midinit\":"
          "\"A\",\"loantype\":\"S\",\"dategranted\":\"03/15/"
          "04\",\"loanamount\":5000,\"penaltyamount\":123.45,"
          "\"amountpaid\":0.00,\"remarks\":\"H\"}",
          "\"surname\":\"O'NEIL\"", "\"surname\":\"PEÑA\"",
          "\"totals\":{\"records\":4,\"penalty\":123.95,\"amountPaid\":3010.75,\"total\":3134.70}",
          "\"trailer\":{\"line\":6,\"records\":4,\"penalty\":123.95,\"amountPaid\":3010.75,\"agrees\":true}"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

// Each refusal names the line as the import does; a trailer that disagrees is reported after
// the rows are shown.
TEST_F(DescribeDiff, RefusalsNameTheLine) {
    // A header of ACME TRADING and one detail row, each ending in CR LF, are the building blocks
    // of the hand-made files below.
    const std::string header = "001234567897ACME TRADING                  0406\r\n";
    const std::string row = "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string err;
        bool rowsShown;
    };
    const std::vector<Case> cases = {
        {"letter in amounts", readFile(data("billing-letter-in-loan-amount-line-3.txt")),
         "There is an invalid character (not numeric).\nPlease check loan amount, penalty amount and amount "
         "paid.\nLine 3.\n",
         false},
        {"blank line", header + "\r\n" + row, "Error in restoration... The line is blank.\nLine 2.\n", false},
        {"tab in the surname",
         header + "100102030405DELA\tCRUZ      JUAN           A S04031500500000123450000000 H\r\n",
         "There is a tab or another control character in the surname (positions 13 to 27).\nPlease check the "
         "names "
         "and codes of the line.\nLine 2.\n",
         false},
        {"cut last line", header + row.substr(0, row.size() - 2),
         "The last line is a detail line without its line end.\nThe file may be cut short.\nLine 2.\n",
         false},
        {"shifted line", header + " " + row,
         "The record type (positions 1 to 2) is not two digits.\nThe line may "
         "be shifted.\nLine 2.\n",
         false},
        {"trailer disagrees", header + row + "99000100001234500000001\r\n",
         "The trailer (record 99) does not agree with the detail lines.\nThe file may be cut short or pieced "
         "together.\nLine 3.\n",
         true},
        {"a later header of another employer, in a file whose trailer agrees",
         header + row + "009876543210OTHER EMPLOYER                0406\r\n" + "99000100001234500000000\r\n",
         "Employer ID number of a later header is not equal to REGISTERED.\nCopy Billing is "
         "discontinued.\nLine "
         "3.\n",
         false},
        {"row after trailer", header + "99000000000000000000000\r\n" + row,
         "The trailer (record 99) does not agree with the detail lines.\nThe file may be cut short or pieced "
         "together.\nLine 3.\n",
         false},
    };
    // Every case reuses case.txt, overwriting it each time, so a case never reads an earlier
    // case's bytes.
    for (const Case& c : cases) {
        const fs::path file = root / "case.txt";
        writeFile(file, c.bytes);
        const Outcome run = kortav({"describe", file.string()});
        // Each refusal exits 1, and standard error is compared whole, so the message text and the
        // named line must both match exactly.
        EXPECT_EQ(run.exit, 1) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        // Only the case whose trailer disagrees has rowsShown set: rows are printed there before
        // the refusal, and every other refusal comes before any row is shown.
        EXPECT_EQ(run.out.find("DELA CRUZ") != std::string::npos, c.rowsShown) << c.name << run.out;
    }
}

TEST_F(DescribeDiff, WrongUsageExitsTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"describe"},
        {"describe", "a.txt", "b.txt"},
        {"describe", "--masked", data("billing_registered.txt").string()},
        {"diff", data("billing_registered.txt").string()},
        {"nosuch"},
    };
    // Each wrong usage exits 2 with a message on standard error and nothing on standard output.
    for (const auto& args : cases) {
        const Outcome run = kortav(args);
        EXPECT_EQ(run.exit, 2) << args[0] << run.err;
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.out, "");
    }
    // A file that does not exist is not a usage error: it exits 1 and the message names the file.
    const Outcome missing = kortav({"describe", (root / "none.txt").string()});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(DescribeDiff, DiffOfTheSameLoansUnderAnotherHeaderExitsZero) {
    const Outcome run = kortav(
        {"diff", data("billing_registered.txt").string(), data("billing_other_employer.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    // The second file's header names another employer, and that employer's number appears in the
    // output, yet the loans compare equal and exit 0.
    EXPECT_NE(run.out.find("employer 98-7654321-0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The files hold the same loans."), std::string::npos);
    EXPECT_EQ(run.out.find("New loan"), std::string::npos);
}

TEST_F(DescribeDiff, DiffListsNewGoneAndChangedLoansAndBothTotals) {
    std::string bytes = readFile(data("billing_registered.txt"));
    // Juan pays 5.00 and is hired; Maria's row goes; a second loan of Patrick's comes.
    bytes.replace(bytes.find("0000000 H"), 9, "0000500 T");
    // Maria's row is found by its record type and member number and erased through its CR LF, so
    // the next row stays whole.
    const std::size_t maria = bytes.find("100203040506");
    bytes.erase(maria, bytes.find("\r\n", maria) + 2 - maria);
    // Jose's line gains the blank remark a generated file writes.
    bytes.replace(bytes.find("500001000\r\n"), 11, "500001000  \r\n");
    const std::size_t trailer = bytes.find("99000");
    // The new row goes just before the trailer so it stays among the detail lines.
    bytes.insert(trailer, "100405060708O'NEIL         PATRICK          C05010100100000000000010000  \r\n");
    const fs::path changed = root / "changed.txt";
    writeFile(changed, bytes);

    const Outcome run = kortav({"diff", data("billing_registered.txt").string(), changed.string()});
    EXPECT_EQ(run.exit, 1) << run.err;
    // The record count stays 4, with one row gone and one new. Amount paid changes because of
    // Juan's 5.00, Maria's loss and Patrick's added loan.
    for (const char* expected : {"New loan:   04-0506070-8  O'NEIL, PATRICK  loan C 01/01/05\n",
                                 "Gone loan:  02-0304050-6  SANTOS, MARIA  loan C\n",
                                 "Changed:    01-0203040-5  DELA CRUZ, JUAN A  loan S 03/15/04\n    amount "
                                 "paid: \"0.00\" -> \"5.00\"\n"
                                 "    remark: \"H\" -> \"T\"\n",
                                 "Records                           4                4\n",
                                 "Amount paid                3,010.75         2,615.75\n",
                                 "The files differ: 1 new, 1 gone, 1 changed.\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // The unchanged rows are not listed: a remark cut off by the line's end is a blank one.
    EXPECT_EQ(run.out.find("PEÑA"), std::string::npos) << run.out;
}

// diff --table: the loan table, after the login, against the file generated before three
// changes: each named with its figures, and the table's totals beside the file's.
TEST_F(DescribeDiff, DiffOfTheTableAgainstTheLastFileNamesTheMonthsChanges) {
    // diff --table reads the loan table, which needs a registered employer and a login, so every
    // run below gets the login arguments through `with`.
    registerEmployer();
    const std::vector<std::string> in = login();
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), in.begin(), in.end());
        return kortav(args);
    };
    ASSERT_EQ(with({"import", data("billing_registered.txt").string()}).exit, 0);
    const Outcome generated = with(
        {"generate", "--month", "062005", "--sbr", "TR0001", "--date", "06152005", "--amount", "3134.70"});
    ASSERT_EQ(generated.exit, 0) << generated.err;
    // generate leaves a copy of the file it wrote under BACKUP, and that copy is the file the
    // table is compared against.
    const std::string last = (programDir() / "BACKUP" / "ACME0506.txt").string();
    // Straight after generating, the table and the file must hold the same loans and exit 0.
    const Outcome same = with({"diff", "--table", last});
    EXPECT_EQ(same.exit, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("The files hold the same loans."), std::string::npos) << same.out;

    {
        store::Database db = store::openLoanDatabase(programDir());
        db.execute("UPDATE tavtrndat SET amountpaid = 2600.75 WHERE korno = '0405060708'");
        db.execute("DELETE FROM tavtrndat WHERE korno = '0203040506'");
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks) VALUES ('1234567897', 'REYES', 'ANA', '', 'S', '01/10/05', "
            "15000, 0, 450, 'H')");
    }
    const Outcome run = with({"diff", "--table", last});
    // Records stays 4, with one loan deleted and one inserted. Amount paid is 3,010.75 plus 100.00
    // for Patrick and 450.00 for Ana, less Maria's payment, which gives 3,060.75.
    EXPECT_EQ(run.exit, 1) << run.err;
    for (const std::string expected :
         {"New: the loan table in " + (programDir() / "tavdata.db").string() + "\n",
          std::string("New loan:   12-3456789-7  REYES, ANA  loan S 01/10/05\n"),
          std::string("Gone loan:  02-0304050-6  SANTOS, MARIA  loan C\n"),
          std::string("Changed:    04-0506070-8  O'NEIL, PATRICK  loan S\n    amount paid: \"2,500.75\" -> "
                      "\"2,600.75\"\n"),
          std::string("Records                           4                4\n"),
          std::string("Amount paid                3,010.75         3,060.75\n"),
          std::string("The files differ: 1 new, 1 gone, 1 changed.\n")})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;

    // Without the login arguments the table is not read, so the command exits 1 and lists no loan.
    const Outcome refused = kortav({"diff", "--table", last});  // no login: the table is not read
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.out.find("New loan"), std::string::npos) << refused.out;
}

// A billing file as an agency may send it: names and loan types in lower case, and a "-" at
// position 72, which Copy Billing does not read; its trailer totals the amounts unsigned.
const std::string kLowerCaseBilling =
    "001234567897ACME TRADING                  0406\r\n"
    "100102030405dela cruz      juan           a s04031500500000123450000000 H\r\n"
    "100203040506santos         maria            c00000001200000000000050000 T\r\n"
    "100405060708o'neil         patrick          s      10000000000000250075- \r\n"
    "99000300001234500300075\r\n";

// describe and diff read a file as the program reads it: the billing file as Copy Billing does,
// the file the program wrote as Restore Backup does.
class ReadAsTheProgramReads : public CliFixture {
  protected:
    // Every test here gets a registered employer, the login arguments kept in login_ for `run`,
    // and the lower-case billing file in the root folder.
    ReadAsTheProgramReads() {
        registerEmployer();
        login_ = {"--password-file", passwordFile("guest:tulip").string()};
        writeFile(billing(), kLowerCaseBilling);
    }
    // `run` puts the login before the command, for import, totals and generate. describe and diff
    // are called through kortav without a login.
    Outcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), login_.begin(), login_.end());
        return kortav(args);
    }
    fs::path billing() const { return root / "bill.txt"; }

    std::vector<std::string> login_;
};

TEST_F(ReadAsTheProgramReads, DescribeOfABillingFileGivesTheTotalsImportStores) {
    const Outcome imported = run({"import", billing().string()});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    const Outcome stored = run({"totals", "--json"});
    // The three rows give 3 records, penalty 123.45 and amount paid 3,000.75. The "-" at position
    // 72 is ignored, so 2,500.75 counts as positive, and the total is 3,124.20.
    EXPECT_EQ(stored.out, "{\"count\":3,\"penalty\":123.45,\"amountPaid\":3000.75,\"grandTotal\":3124.20}\n");

    // describe must report the same totals that import stored, in both JSON and text.
    const Outcome json = kortav({"describe", "--json", billing().string()});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_NE(json.out.find(
                  "\"totals\":{\"records\":3,\"penalty\":123.45,\"amountPaid\":3000.75,\"total\":3124.20}"),
              std::string::npos)
        << json.out;
    const Outcome text = kortav({"describe", billing().string()});
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_NE(
        text.out.find("Records: 3\nTotal penalty: 123.45\nTotal amount paid: 3,000.75\nTotal: 3,124.20\n"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("agrees with the rows."), std::string::npos) << text.out;
}

TEST_F(ReadAsTheProgramReads, ABillingFileAndTheFileGeneratedFromItUnchangedHoldTheSameLoans) {
    ASSERT_EQ(run({"import", billing().string()}).exit, 0);
    const Outcome gen = run(
        {"generate", "--month", "062004", "--sbr", "TR0001", "--date", "06152004", "--amount", "3,124.20"});
    ASSERT_EQ(gen.exit, 0) << gen.err;
    const fs::path generated = programDir() / "ACME0406.txt";
    // The file carries the names and loan types in upper case, and the amount paid unsigned.
    const std::string written = readFile(generated);
    // The generated row shows Patrick's name and loan type in upper case and his payment without a
    // sign, as the comment above says.
    ASSERT_NE(written.find("100405060708O'NEIL         PATRICK          S00000010000000000000250075  \r\n"),
              std::string::npos)
        << written;

    // Both orders are compared, so neither side is read as the reference.
    for (const auto& [before, after] : {std::pair{billing(), generated}, std::pair{generated, billing()}}) {
        const Outcome same = kortav({"diff", before.string(), after.string()});
        EXPECT_EQ(same.exit, 0) << same.out << same.err;
        EXPECT_NE(same.out.find("The files hold the same loans."), std::string::npos) << same.out;
        for (const char* listed : {"New loan", "Gone loan", "Changed"})
            EXPECT_EQ(same.out.find(listed), std::string::npos) << listed << "\n" << same.out;
    }

    // A payment changed in the generated file, and a loan gone from it, are still named.
    std::string edited = written;
    // Patrick's payment of 2,500.75 becomes 2,500.00; the diff below reports that change.
    edited.replace(edited.find("0250075  \r\n"), 7, "0250000");
    const std::size_t maria = edited.find("100203040506");
    edited.erase(maria, edited.find("\r\n", maria) + 2 - maria);
    // The trailer is rewritten to agree with the two remaining rows, so the edited file is not
    // refused for a disagreeing trailer and the diff can list the changes.
    edited.replace(edited.find("99000300001234500300075"), 23, "99000200001234500250000");
    writeFile(generated, edited);
    const Outcome changed = kortav({"diff", billing().string(), generated.string()});
    EXPECT_EQ(changed.exit, 1) << changed.err;
    for (const char* expected : {"Gone loan:  02-0304050-6  SANTOS, MARIA  loan C\n",
                                 "Changed:    04-0506070-8  O'NEIL, PATRICK  loan S\n"
                                 "    amount paid: \"2,500.75\" -> \"2,500.00\"\n",
                                 "The files differ: 0 new, 1 gone, 1 changed.\n"})
        EXPECT_NE(changed.out.find(expected), std::string::npos) << expected << "\n" << changed.out;
}

}  // namespace
}  // namespace tav::cli
