/*
 * Tests the diskette file writer by filling the loan table through the fixture, calling
 * writeDisketteFile with a fixed job, and comparing the bytes it leaves in the program folder, its
 * BACKUP folder and an optional work folder. The checks cover the layout of header, detail and
 * trailer lines, including golden files and field positions. They also cover refusals of values
 * that do not fit their positions, failures that must leave old files whole, copies that fail on
 * their own, agreement of totals to the cent, and a round trip through the Restore Backup import.
 * File name completion is tested separately, with no fixture.
 */
#include "diskette/disk_writer.h"

#include <gtest/gtest.h>

#include <tuple>

#include "billing/import.h"
#include "diskette/diskette_fixture.h"
#include "records/detail_record.h"
#include "records/trailer_record.h"
#include "store/totals.h"

namespace tav::diskette {
namespace {

namespace fs = std::filesystem;
using Kind = DisketteResult::Kind;

// Cuts or space-fills the string to exactly width characters, as a fixed field of the file holds
// it.
std::string pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// The three rows of the trailer example, stored out of KOR-number order: a surname longer than
// its field, lower case, a one-letter middle initial, a loan amount with cents, a null loan type
// and remark, a missing loan date and Windows-1252 letters.
const std::vector<Row> kThreeRows = {
    {"0304050607", "Santos", "Maria", "", "c", "0", 12000, 2.20, 200.00, "T"},
    {"0102030405", "dela Cruz-Villanueva", "Juan", "a", "S", "03/15/04", 25000.60, 1.10, 100.00, "H"},
    {"0203040506", "PEÑA", "JOSÉ", "R", nullptr, "12/31/99", 750, 0.0, 50.00, nullptr},
};

class DiskWriter : public DisketteFixture {
  protected:
    // Employer 1234567897, ACME TRADING, month 062005 and the name ABCD0506.txt in the program
    // folder, with no work folder; tests that need one copy this job and set workFolder.
    DisketteJob job() const {
        return {"1234567897", "ACME TRADING", "062005", "ABCD0506.txt", programDir(), std::nullopt, true};
    }
    DisketteResult write() { return writeDisketteFile(db, job()); }
};

// The rows go in out of KOR order, so the details' order comes from the writer. Names are cut to
// 15 and upper-cased. 25000.60 becomes 025001, rounded to whole units. The trailer is 3 rows,
// penalties 2.20+1.10+0 = 3.30 as 000000330, and paid 200+100+50 = 350.00 as 00035000.
TEST_F(DiskWriter, WritesHeaderDetailsInKorOrderAndTrailerByteForByte) {
    insert(kThreeRows);
    const DisketteResult result = write();
    ASSERT_EQ(result.kind, Kind::Written) << result.message;
    EXPECT_EQ(result.rows, 3);
    // clang-format off
    const std::string expected =
        std::string(kHeader) + "\r\n" +
        "10" "0102030405" "DELA CRUZ-VILLA" + pad("JUAN", 15) + "A " "S" "040315" "025001" "0000110" "0010000" " " "H\r\n" +
        "10" "0203040506" + pad("PE\xD1" "A", 15) + pad("JOS\xC9", 15) + "R " " " "991231" "000750" "0000000" "0005000" " " " \r\n" +
        "10" "0304050607" + pad("SANTOS", 15) + pad("MARIA", 15) + "  " "C" "000000" "012000" "0000220" "0020000" " " "T\r\n" +
        "99" "0003" "000000330" "00035000" "\r\n";
    // clang-format on
    EXPECT_EQ(readFile(programFile()), expected);
}

// The whole file against a golden copy kept in tests/data and checked by eye: header, four
// details in KOR-number order (cut and upper-cased names, Windows-1252 letters, a missing date and
// loan type, a rounded and a largest loan amount, a negative payment signed at 72) and trailer.
TEST_F(DiskWriter, GenerationEqualsTheGoldenFileByteForByte) {
    std::vector<Row> rows = kThreeRows;
    rows.push_back({"0405060708", "O'Neil", "Patrick", "", "s", "01/02/26", 999999, 0.0, -150.25, nullptr});
    insert(rows);
    const DisketteResult result = write();
    ASSERT_EQ(result.kind, Kind::Written) << result.message;
    EXPECT_EQ(readFile(programFile()),
              readFile(fs::path(TAV_TEST_DATA) / "diskette-ABCD0506-four-loans.txt"));
}

TEST_F(DiskWriter, EveryPositionOfADetailLine) {
    insert({{"0102030405", "dela Cruz", "Juan", "a", "s", "03/15/04", 5000, 123.45, -150.25, "H"},
            {"0203040506", "SANTOS", "MARIA", "", "S", "0", 100, 0.0, 200.00, "T"}});
    ASSERT_EQ(write().kind, Kind::Written);
    const std::vector<std::string> file = lines(programFile());
    ASSERT_EQ(file.size(), 4u);
    const std::string& line = file[1];
    ASSERT_EQ(line.size(), 73u);
    struct Field {
        std::size_t pos, len;
        const char* content;
    };
    for (const Field& f : {Field{1, 2, "10"}, Field{3, 10, "0102030405"}, Field{13, 15, "DELA CRUZ      "},
                           Field{28, 15, "JUAN           "}, Field{43, 2, "A "}, Field{45, 1, "S"},
                           Field{46, 6, "040315"}, Field{52, 6, "005000"}, Field{58, 7, "0012345"},
                           Field{65, 7, "0015025"}, Field{72, 1, "-"}, Field{73, 1, "H"}})
        EXPECT_EQ(line.substr(f.pos - 1, f.len), f.content) << "position " << f.pos;
    // The trailer's paid total is 200.00 - 150.25 = 49.75, written as 00004975.
    EXPECT_EQ(file[3], trailer("0002", "000012345", "00004975"))
        << "the negative payment counts against the total";
}

// An empty table still yields a header and a trailer; its 22 zeros are one more than the 21 digits
// of a counted trailer's count and totals.
TEST_F(DiskWriter, EmptyTableGivesTheHeaderAndTheLongEmptyTrailer) {
    const DisketteResult result = write();
    ASSERT_EQ(result.kind, Kind::Written);
    EXPECT_EQ(result.rows, 0);
    EXPECT_EQ(readFile(programFile()), std::string(kHeader) + "\r\n" + "99" + std::string(22, '0') + "\r\n");
}

// After the second write, with one row deleted, the totals are 1.10 and 100+50 = 150.00. All three
// copies must equal the new file, and files() shows that no temporary or extra copy was left
// behind.
TEST_F(DiskWriter, KeepsCopiesInBackupAndTheWorkFolderAndReplacesThemWhole) {
    const fs::path work = root / "work";
    fs::create_directories(work);
    DisketteJob j = job();
    j.workFolder = work;
    insert(kThreeRows);
    ASSERT_EQ(writeDisketteFile(db, j).kind, Kind::Written);
    const std::string first = readFile(programFile());
    EXPECT_EQ(readFile(backupFile()), first);
    EXPECT_EQ(readFile(work / "ABCD0506.txt"), first);

    db.execute("DELETE FROM tavtrndat WHERE korno = ?", {"0304050607"});
    const DisketteResult second = writeDisketteFile(db, j);
    ASSERT_EQ(second.kind, Kind::Written);
    EXPECT_TRUE(second.copyFailures.empty());
    const std::string now = readFile(programFile());
    EXPECT_NE(now, first);
    EXPECT_EQ(lines(programFile()).back(), trailer("0002", "000000110", "00015000"));
    EXPECT_EQ(readFile(backupFile()), now);
    EXPECT_EQ(readFile(work / "ABCD0506.txt"), now);
    EXPECT_EQ(files(), (std::vector<std::string>{"program/ABCD0506.txt", "program/BACKUP/ABCD0506.txt",
                                                 "program/empdet.txt", "work/ABCD0506.txt"}));
}

// The existing names keep their case (ABCD0506.TXT, abcd0506.txt) and now hold the new header, so
// the writer found them regardless of case instead of adding a second file.
TEST_F(DiskWriter, AFileOfTheSameNameInAnotherCaseIsReplacedNotDoubled) {
    writeFile(programDir() / "ABCD0506.TXT", "old");
    fs::create_directories(programDir() / "BACKUP");
    writeFile(programDir() / "BACKUP" / "abcd0506.txt", "old");
    ASSERT_EQ(write().kind, Kind::Written);
    EXPECT_EQ(files(), (std::vector<std::string>{"program/ABCD0506.TXT", "program/BACKUP/abcd0506.txt",
                                                 "program/empdet.txt"}));
    EXPECT_EQ(lines(programDir() / "ABCD0506.TXT").front(), kHeader);
    EXPECT_EQ(lines(programDir() / "BACKUP" / "abcd0506.txt").front(), kHeader);
}

// Each value that cannot stand exactly in its positions; the member is named by KOR number and
// name, a total by itself.
struct RefusalCase {
    // Label printed for the case by PrintTo.
    const char* what;
    std::vector<Row> rows;
    // The text the refusal message must put after "The ".
    const char* names;
};

// GoogleTest prints a parameter through PrintTo when a case fails, so a failure shows its short
// label instead of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

// count rows with distinct ten-digit KOR numbers from 1000000000, each with the same penalty and
// amount paid, for building totals or counts that overflow their trailer fields.
std::vector<Row> repeated(int count, double penalty, double paid) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(
            {std::to_string(1000000000 + i), "MANY", "ROWS", "", "S", "0", 100, penalty, paid, " "});
    return rows;
}

// Puts a row with a negative penalty ahead of the others, so it is the first detail in KOR order.
std::vector<Row> withUnfitFirst(std::vector<Row> rows) {
    rows.insert(rows.begin(), {"0000000001", "SANTOS", "MARIA", "", "S", "0", 100, -12.00, 0.0, " "});
    return rows;
}

// A row that fits every field; each refusal case is added after it, so the writer must refuse even
// when valid rows come first.
const Row kGood = {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 5000, 1.0, 2.0, "H"};

class DiskWriterRefusal : public DiskWriter, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DiskWriterRefusal, NamesTheValueAndWritesOrReplacesNothing) {
    // Old files in all three places, so the test can show that a refusal replaces nothing.
    writeFile(programFile(), "old file\r\n");
    fs::create_directories(programDir() / "BACKUP");
    writeFile(backupFile(), "old backup\r\n");
    const fs::path work = root / "work";
    fs::create_directories(work);
    DisketteJob j = job();
    j.workFolder = work;
    std::vector<Row> rows = {kGood};
    rows.insert(rows.end(), GetParam().rows.begin(), GetParam().rows.end());
    insert(rows);
    // Snapshot of the files under the root, to show the refusal left no temporary file and made no
    // copy.
    const std::vector<std::string> before = files();

    const DisketteResult result = writeDisketteFile(db, j);

    EXPECT_EQ(result.kind, Kind::Refused);
    EXPECT_EQ(result.message, std::string("TAV Diskette not generated.\rThe ") + GetParam().names +
                                  " does not fit the diskette file: it is too large, or below zero where "
                                  "the file has no sign.");
    EXPECT_EQ(readFile(programFile()), "old file\r\n");
    EXPECT_EQ(readFile(backupFile()), "old backup\r\n");
    EXPECT_EQ(files(), before) << "no temporary file left, no copy made";
}

// The amount paid keeps a sign, so only its magnitude can overflow. Totals overflow through sums:
// 101 × 99,999.99 is beyond the penalty total's nine digits, and 11 × 99,999.99 is beyond the paid
// total's eight. The paid total has no sign, so -5.00 is refused. kGood plus 9,999 rows makes
// 10,000, which is beyond the four-digit count.
INSTANTIATE_TEST_SUITE_P(
    Values, DiskWriterRefusal,
    ::testing::Values(
        RefusalCase{"penalty of 100,000.00",
                    {{"0203040506", "SANTOS", "MARIA", "", "S", "0", 100, 100000.00, 0.0, " "}},
                    "penalty of 02-0304050-6 SANTOS, MARIA"},
        RefusalCase{"negative penalty",
                    {{"0203040506", "santos", "maria", "l", "S", "0", 100, -12.00, 0.0, " "}},
                    "penalty of 02-0304050-6 SANTOS, MARIA L"},
        RefusalCase{"amount paid of 100,000.00",
                    {{"0203040506", "SANTOS", "MARIA", "", "S", "0", 100, 0.0, 100000.00, " "}},
                    "amount paid of 02-0304050-6 SANTOS, MARIA"},
        RefusalCase{"amount paid of -100,000.00",
                    {{"0203040506", "SANTOS", "MARIA", "", "S", "0", 100, 0.0, -100000.00, " "}},
                    "amount paid of 02-0304050-6 SANTOS, MARIA"},
        RefusalCase{"loan amount over 999,999",
                    {{"0203040506", "SANTOS", "MARIA", "", "S", "0", 1234567, 0.0, 0.0, " "}},
                    "loan amount of 02-0304050-6 SANTOS, MARIA"},
        RefusalCase{"penalty total of 10,000,000.00", repeated(101, 99999.99, 0), "penalty total"},
        RefusalCase{"amount paid total of 1,000,000.00", repeated(11, 0, 99999.99), "amount paid total"},
        RefusalCase{"negative amount paid total", repeated(1, 0, -5.00), "amount paid total"},
        RefusalCase{"10,000 rows", repeated(9999, 0, 0), "record count"},
        // The count is refused from the kept totals before any row is read: the unfit row is
        // never reached.
        RefusalCase{"10,000 rows, one of them unfit", withUnfitFirst(repeated(9998, 0, 0)), "record count"}));

// The employer number is registered as typed: one that is not digits would shift the header.
TEST_F(DiskWriter, AHeaderThatDoesNotFitIsRefusedToo) {
    writeFile(programFile(), "old file\r\n");
    insert({kGood});
    for (const auto& [erNum, month, field] : {std::tuple{"12-3456789-7", "062005", "employer number"},
                                              std::tuple{"1234567897", "132005", "applicable month"}}) {
        DisketteJob j = job();
        j.erNum = erNum;
        j.applicMonth = month;
        const DisketteResult result = writeDisketteFile(db, j);
        EXPECT_EQ(result.kind, Kind::Refused) << erNum << " " << month;
        EXPECT_NE(result.message.find(std::string("The ") + field + " does not fit"), std::string::npos)
            << result.message;
        EXPECT_EQ(readFile(programFile()), "old file\r\n");
    }
}

// Pointing the program folder at a missing directory makes the write fail with the system's error
// text. The old file in the real folder stays as it was.
TEST_F(DiskWriter, UnwritableProgramFolderFailsAndLeavesTheOldFile) {
    writeFile(programFile(), "old file\r\n");
    insert(kThreeRows);
    DisketteJob j = job();
    j.programFolder = programDir() / "missing";
    const DisketteResult result = writeDisketteFile(db, j);
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_NE(result.message.find("No such file or directory"), std::string::npos) << result.message;
    EXPECT_EQ(readFile(programFile()), "old file\r\n");
}

// A regular file named BACKUP blocks the backup copy. The result is still Written, with one copy
// failure naming BACKUP, and the work copy and the five-line program file (header, three details,
// trailer) stand.
TEST_F(DiskWriter, AFailedCopyIsReportedAndTheOthersStand) {
    writeFile(programDir() / "BACKUP", "a file where the folder should be");
    const fs::path work = root / "work";
    fs::create_directories(work);
    DisketteJob j = job();
    j.workFolder = work;
    insert(kThreeRows);
    const DisketteResult result = writeDisketteFile(db, j);
    ASSERT_EQ(result.kind, Kind::Written);
    ASSERT_EQ(result.copyFailures.size(), 1u);
    EXPECT_NE(result.copyFailures[0].find("BACKUP"), std::string::npos) << result.copyFailures[0];
    EXPECT_EQ(readFile(work / "ABCD0506.txt"), readFile(programFile()));
    EXPECT_EQ(lines(programFile()).size(), 5u);
}

// Amounts stored with binary noise or more than two decimals: each row is taken to the cent
// once, and the trailer, the sum of the detail lines and the control totals are the same cents.
TEST_F(DiskWriter, TrailerDetailsAndControlTotalsAgreeToTheCent) {
    std::vector<Row> rows;
    // Values near half a cent or not exact in binary. Indexing with i % 9 and (i * 7) % 9 over 300
    // rows pairs them differently, and dividing by 7 adds further digits.
    const double awkward[] = {0.1, 0.2, 2.675, 1.005, 0.015, 1234.565, 99999.99, 0.3 - 0.1, 10.0 / 3};
    for (int i = 0; i < 300; ++i)
        rows.push_back({std::to_string(1000000000 + i), "ROW", "ROW", "", "S", "0", 1, awkward[i % 9],
                        awkward[(i * 7) % 9] / 7, " "});
    insert(rows);
    ASSERT_EQ(write().kind, Kind::Written);
    const std::vector<std::string> file = lines(programFile());
    text::Money penalties, paid;
    // Skips the header and the trailer; the summed cents of the detail lines must match both the
    // trailer and store::loanTotals.
    for (std::size_t i = 1; i + 1 < file.size(); ++i) {
        const records::DetailRecord r = records::DetailRecord::parse(file[i]);
        penalties += r.penaltyamount;
        paid += r.amountpaid;
    }
    const records::TrailerRecord trailer = records::TrailerRecord::parse(file.back());
    const store::LoanTotals totals = store::loanTotals(db);
    EXPECT_EQ(trailer.count, 300);
    EXPECT_EQ(trailer.totalPenalty, penalties);
    EXPECT_EQ(trailer.totalPaid, paid);
    EXPECT_EQ(trailer.totalPenalty, totals.penalty);
    EXPECT_EQ(trailer.totalPaid, totals.amountPaid);
}

// What Restore Backup reads back from a generated file is the table that generated it.
TEST_F(DiskWriter, AGeneratedFileRestoresToTheSameRows) {
    // Two rows share a KOR number, and there is a null date, top-sized amounts, a one-cent payment
    // and a negative payment. The restore must rebuild every column and the same order by KOR
    // number and rowid.
    insert({{"0304050607", "SANTOS", "MARIA", "", "C", "0", 12000, 2.2, 200, "T"},
            {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 25000, 1.1, 100, "H"},
            {"0102030405", "DELA CRUZ", "JUAN", "A", "C", "01/02/05", 3000, 0.0, 0.01, " "},
            {"0203040506", "PEÑA", "JOSÉ", "R", "S", "12/31/99", 750, 99999.99, 99999.99, " "},
            {"0405060708", "REYES", "ANA", "B", "S", "0", 750, 0.0, -5.5, " "}});
    const auto before = table();
    ASSERT_EQ(write().kind, Kind::Written);
    const billing::ImportResult restored =
        billing::importLoanFile(db, backupFile(), store::ChooserMode::RestoreBackup, std::nullopt);
    ASSERT_EQ(restored.kind, billing::ImportResult::Kind::Done) << restored.message;
    EXPECT_EQ(restored.rows, 5);
    EXPECT_EQ(table(), before);
}

struct NameCase {
    const char* diskFileName;
    const char* erName;
    const char* completed;
    const char* file;
};

// The month 062005 supplies the suffix 0506. A name of only that suffix gets the first four
// characters of the employer name, trimmed, upper-cased and space-padded ("ab" gives "AB  "). A
// name that already has an extension keeps it with its case, and .txt is added only when none is
// present.
TEST(DisketteFileName, IsCompletedOnceAndKeepsOneExtension) {
    for (const NameCase& c : {
             NameCase{"ABCD", "ACME TRADING", "ABCD0506", "ABCD0506.txt"},
             NameCase{"0506", " acme  trading", "ACME0506", "ACME0506.txt"},
             NameCase{"0506", "ab", "AB  0506", "AB  0506.txt"},
             NameCase{"0506", "a b c", "A B 0506", "A B 0506.txt"},
             NameCase{"ACME0506", "ACME TRADING", "ACME0506", "ACME0506.txt"},
             NameCase{"ACME0506.txt", "ACME TRADING", "ACME0506.txt", "ACME0506.txt"},
             NameCase{"ACME0506.TXT", "ACME TRADING", "ACME0506.TXT", "ACME0506.TXT"},
         }) {
        const std::string completed = completeDiskFileName(c.diskFileName, "062005", c.erName);
        EXPECT_EQ(completed, c.completed) << c.diskFileName << " / " << c.erName;
        EXPECT_EQ(disketteFileName(completed), c.file) << c.diskFileName;
    }
    EXPECT_EQ(employerFilePrefix(" acme  trading"), "ACME");
}

}  // namespace
}  // namespace tav::diskette
