#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

class DescribeDiff : public CliFixture {};

const char* const kKorNumbers[] = {"0102030405",   "0203040506",   "0304050607",   "0405060708",
                                   "01-0203040-5", "02-0304050-6", "03-0405060-7", "04-0506070-8"};
const char* const kSurnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL"};

TEST_F(DescribeDiff, DescribePrintsHeaderRowsTotalsAndTrailer) {
    const Outcome run = kortav({"describe", data("billing_registered.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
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
    bytes.replace(bytes.find("0000000 H"), 9, "0000500 T");
    writeFile(changed, bytes);
    const std::vector<std::vector<std::string>> runs = {
        {"describe", data("billing_registered.txt").string(), "--mask"},
        {"describe", "--json", "--mask", data("billing_registered.txt").string()},
        {"diff", "--mask", data("billing_registered.txt").string(), changed.string()},
    };
    for (const auto& args : runs) {
        const Outcome run = kortav(args);
        EXPECT_LE(run.exit, 1) << args[0];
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
        {"row after trailer", header + "99000000000000000000000\r\n" + row,
         "The trailer (record 99) does not agree with the detail lines.\nThe file may be cut short or pieced "
         "together.\nLine 3.\n",
         false},
    };
    for (const Case& c : cases) {
        const fs::path file = root / "case.txt";
        writeFile(file, c.bytes);
        const Outcome run = kortav({"describe", file.string()});
        EXPECT_EQ(run.exit, 1) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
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
    for (const auto& args : cases) {
        const Outcome run = kortav(args);
        EXPECT_EQ(run.exit, 2) << args[0] << run.err;
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.out, "");
    }
    const Outcome missing = kortav({"describe", (root / "none.txt").string()});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(DescribeDiff, DiffOfTheSameLoansUnderAnotherHeaderExitsZero) {
    const Outcome run = kortav(
        {"diff", data("billing_registered.txt").string(), data("billing_other_employer.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("employer 98-7654321-0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The files hold the same loans."), std::string::npos);
    EXPECT_EQ(run.out.find("New loan"), std::string::npos);
}

TEST_F(DescribeDiff, DiffListsNewGoneAndChangedLoansAndBothTotals) {
    std::string bytes = readFile(data("billing_registered.txt"));
    // Juan pays 5.00 and is hired; Maria's row goes; a second loan of Patrick's comes.
    bytes.replace(bytes.find("0000000 H"), 9, "0000500 T");
    const std::size_t maria = bytes.find("100203040506");
    bytes.erase(maria, bytes.find("\r\n", maria) + 2 - maria);
    // Jose's line gains the blank remark a generated file writes.
    bytes.replace(bytes.find("500001000\r\n"), 11, "500001000  \r\n");
    const std::size_t trailer = bytes.find("99000");
    bytes.insert(trailer, "100405060708O'NEIL         PATRICK          C05010100100000000000010000  \r\n");
    const fs::path changed = root / "changed.txt";
    writeFile(changed, bytes);

    const Outcome run = kortav({"diff", data("billing_registered.txt").string(), changed.string()});
    EXPECT_EQ(run.exit, 1) << run.err;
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

}  // namespace
}  // namespace tav::cli
