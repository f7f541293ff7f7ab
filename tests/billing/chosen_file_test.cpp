/*
 * Places billing files on the diskette folder, sets the session as the chooser would, and calls
 * importChosenFile. Every message the import should show is queued first with ui.expectMsg. Copy
 * Billing checks the file's employer against empdet.txt and ignores the trailer. Restore Backup
 * skips that check but needs the record-99 trailer. A table holding rows is replaced only after a
 * Yes. A refused, failed or declined import leaves the rows exactly as before and
 * session.chooserMode unchanged, while a completed one sets chooserMode to None.
 */
#include "billing/chosen_file.h"

#include <gtest/gtest.h>

#include "billing/billing_fixture.h"
#include "billing/kept_tables.h"
#include "records/detail_record.h"
#include "store/schema.h"

namespace tav::billing {
namespace {

using forms::Buttons;
using forms::Icon;
using Rows = std::vector<std::vector<std::string>>;
using store::ChooserMode;

// The two modes under test, each paired below with the title its messages carry.
constexpr ChooserMode kCopyMode = ChooserMode::CopyBilling;
constexpr ChooserMode kRestoreMode = ChooserMode::RestoreBackup;

constexpr const char* kCopy = "Copy Billing Records";
constexpr const char* kRestore = "Restore Backup";
constexpr const char* kMismatch =
    "Employer ID number from DISK is not equal to REGISTERED.\rCopy Billing is discontinued.";
constexpr const char* kInvalid =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount paid.";

// korno, surname, givenname, midinit, loantype, dategranted, loanamount, penaltyamount,
// amountpaid, remarks, dateremark
const Rows kRegisteredRows = {
    {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", "5000", "123.45", "0", "H", "<null>"},
    {"0203040506", "SANTOS", "MARIA", "", "C", "0", "12000", "0", "500", "T", "<null>"},
    {"0304050607", "PEÑA", "JOSE", "R", "S", "12/31/99", "750", "0.5", "10", "", "<null>"},
    {"0405060708", "O'NEIL", "PATRICK", "", "S", "0", "100000", "0", "2500.75", " ", "<null>"},
};

class RestBack : public BillingFixture {
  protected:
    // Places `bytes` on the diskette as `name` and imports it as the chooser would.
    void import(const std::string& bytes, ChooserMode mode, const std::string& name = "BILL0406.TXT") {
        // Writes the bytes, then fills the session fields the chooser would have set, so
        // importChosenFile sees the same state as after a real choice.
        writeFile(disketteDir() / name, bytes);
        session.programFolderPath = disketteDir().string();
        session.chosenFileName = name;
        session.chooserMode = mode;
        importChosenFile(context, mode, name);
    }
    std::string diskettePath(const std::string& name = "BILL0406.TXT") const {
        return disketteDir().string() + "/" + name;
    }
    // The question asked before a table that holds rows is replaced, answered `answer`.
    void expectReplace(ChooserMode mode, long rowsNow, long rowsInFile, forms::Answer answer,
                       const std::string& name = "BILL0406.TXT") {
        // Message parts are separated by \r. The backup folder named is BACKUP under the program
        // folder, and the default button is No.
        ui.expectMsg("The loan table holds " + std::to_string(rowsNow) + " rows now.\rThe file " + name +
                         " holds " + std::to_string(rowsInFile) +
                         " rows.\rThe present table will be kept in " + (programDir() / "BACKUP").string() +
                         ".\rReplace the loan table with the file?",
                     Buttons::YesNoDefaultNo, Icon::Question, chooserTitle(mode), answer);
    }
    // The completion message gives the number of rows read.
    void expectDone(ChooserMode mode, long rowsRead) {
        ui.expectMsg(chooserTitle(mode) + " Done.\r" + std::to_string(rowsRead) + " rows read.");
    }
};

// One Enter used to replace a month of work without a word. The question comes once the file is
// read and sound; No (the default) changes nothing and keeps no copy, Yes replaces the table and
// keeps the old one where the question said.
TEST_F(RestBack, ATableThatHoldsRowsIsReplacedOnlyOnYes) {
    // The table is emptied and reseeded on every pass, so the question always counts 2 rows now
    // against the file's 4.
    for (ChooserMode mode : {kCopyMode, kRestoreMode}) {
        for (forms::Answer answer : {forms::Answer::No, forms::Answer::Yes}) {
            SCOPED_TRACE(chooserTitle(mode) + (answer == forms::Answer::Yes ? ", Yes" : ", No"));
            store::openLoanDatabase(programDir()).exec("DELETE FROM tavtrndat");
            seedOldRows();
            const Rows before = rows();
            // Counts the kept copies before the import, so a Yes must add exactly one copy and a
            // No none.
            const std::size_t keptBefore = listKeptTables(keptTablesFolder(programDir())).size();
            expectReplace(mode, 2, 4, answer);
            // The completion message is queued only for Yes; after a No nothing more is shown.
            if (answer == forms::Answer::Yes) expectDone(mode, 4);
            import(fixture("billing_registered.txt"), mode);
            ui.verifyDone();
            const bool yes = answer == forms::Answer::Yes;
            EXPECT_EQ(rows(), yes ? kRegisteredRows : before);
            EXPECT_EQ(listKeptTables(keptTablesFolder(programDir())).size(), keptBefore + (yes ? 1 : 0));
            // The mode is cleared only when the import completes; after No it stays set for
            // another try.
            EXPECT_EQ(session.chooserMode, yes ? ChooserMode::None : mode);
        }
    }
}

// An empty table has nothing to lose: no question, and the count read follows "Done.".
TEST_F(RestBack, AnEmptyTableIsFilledWithoutAQuestion) {
    expectDone(kCopyMode, 4);
    import(fixture("billing_registered.txt"), kCopyMode);
    ui.verifyDone();
    EXPECT_EQ(rows(), kRegisteredRows);
}

TEST_F(RestBack, RegisteredBillingFileReplacesTheTableColumnByColumn) {
    seedOldRows();
    expectReplace(kCopyMode, 2, 4, forms::Answer::Yes);
    expectDone(kCopyMode, 4);
    import(fixture("billing_registered.txt"), kCopyMode);
    EXPECT_EQ(rows(), kRegisteredRows);
    EXPECT_EQ(session.chooserMode, ChooserMode::None);
    // The folder path is stored with a trailing slash.
    EXPECT_EQ(session.folderPath, disketteDir().string() + "/");
}

TEST_F(RestBack, LineEndsOfEveryKindImportAlike) {
    const std::string crlf = fixture("billing_registered.txt");
    // Rebuilds the fixture with LF-only and then CR-only line ends by dropping each CR and
    // replacing each LF.
    for (const std::string end : {"\n", "\r"}) {
        std::string bytes;
        for (char c : crlf) {
            if (c == '\r') continue;
            bytes += c == '\n' ? end : std::string(1, c);
        }
        // On the second pass, the table still holds the first pass's 4 rows, so the replace
        // question comes first.
        if (!rows().empty()) expectReplace(kRestoreMode, 4, 4, forms::Answer::Yes);
        expectDone(kRestoreMode, 4);
        import(bytes, kRestoreMode);
        EXPECT_EQ(rows(), kRegisteredRows) << (end == "\n" ? "LF" : "CR");
    }
}

TEST_F(RestBack, DosEndOfFileMarkEndsTheFile) {
    expectDone(kCopyMode, 4);
    import(fixture("billing_registered.txt") + "\x1a", kCopyMode);
    EXPECT_EQ(rows(), kRegisteredRows);
}

TEST_F(RestBack, AnotherEmployersFileLeavesTheTableAlone) {
    seedOldRows();
    const Rows before = rows();
    ui.expectMsg(kMismatch, Buttons::OK, Icon::Exclamation, kCopy);
    import(fixture("billing_other_employer.txt"), kCopyMode);
    EXPECT_EQ(rows(), before);
    // The mode stays set after the mismatch, so the clerk can choose another file.
    EXPECT_EQ(session.chooserMode, kCopyMode);
}

TEST_F(RestBack, RestoreMakesNoEmployerCheck) {
    expectDone(kRestoreMode, 4);
    import(fixture("billing_other_employer.txt"), kRestoreMode);
    EXPECT_EQ(rows(), kRegisteredRows);
}

// A backup always ends in a trailer, so an empty one is cut short, not a backup of nothing.
TEST_F(RestBack, EmptyFileIsRefusedInBothModes) {
    seedOldRows();
    const Rows before = rows();
    // Copy Billing reports an empty file as such, while Restore Backup, with no trailer to find,
    // reports it as cut short.
    ui.expectMsg(diskettePath("EMPTY.TXT") + " is empty.");
    import(fixture("empty.txt"), kCopyMode, "EMPTY.TXT");
    EXPECT_EQ(rows(), before);

    ui.expectMsg("The file has no trailer (record 99).\rThe file may be cut short.", Buttons::OK,
                 Icon::Critical);
    import(fixture("empty.txt"), kRestoreMode, "EMPTY.TXT");
    EXPECT_EQ(rows(), before);
}

TEST_F(RestBack, HeaderAndTrailerOnlyEmptiesTheTable) {
    for (ChooserMode mode : {kCopyMode, kRestoreMode}) {
        seedOldRows();
        // A file with no detail lines still asks to replace 2 rows with 0, then empties the table.
        expectReplace(mode, 2, 0, forms::Answer::Yes);
        expectDone(mode, 0);
        import(fixture("billing-header-and-trailer-only.txt"), mode);
        EXPECT_TRUE(rows().empty());
    }
}

TEST_F(RestBack, InvalidAmountOnTheThirdLineLeavesTheTableExactlyAsBefore) {
    seedOldRows();
    const Rows before = rows();
    ui.expectMsg(std::string(kInvalid) + "\rLine 3.", Buttons::OK, Icon::Critical);
    import(fixture("billing-letter-in-loan-amount-line-3.txt"), kCopyMode);
    EXPECT_EQ(rows(), before);
}

// The agency's trailer is not the system's: in Copy Billing mode it is not read at all.
TEST_F(RestBack, CopyBillingDoesNotReadTheTrailer) {
    std::string bytes = fixture("billing_registered.txt");
    // find gives the CRLF before the trailer, and +2 is where the trailer starts. Its 23
    // characters are overwritten with foreign text that Copy Billing must ignore.
    bytes.replace(bytes.find("\r\n99") + 2, 23, "99ANY TRAILER OF THE AGENCY");
    expectDone(kCopyMode, 4);
    import(bytes, kCopyMode);
    EXPECT_EQ(rows(), kRegisteredRows);
}

struct FailureCase {
    const char* what;
    std::string bytes;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class RestBackFailure : public RestBack, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RestBackFailure, ShowsTheErrorAndRollsBack) {
    seedOldRows();
    const Rows before = rows();
    // Each restore error carries this prefix before the reason and line number.
    ui.expectMsg("Error in restoration... " + GetParam().message);
    import(GetParam().bytes, kRestoreMode);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(session.chooserMode, kRestoreMode);
}

const std::string kGoodLine = "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H\r\n";

INSTANTIATE_TEST_SUITE_P(Lines, RestBackFailure,
                         ::testing::Values(FailureCase{"empty line",
                                                       kGoodLine + kGoodLine + "\r\n" + kGoodLine,
                                                       "The line is blank.\rLine 3."},
                                           FailureCase{"line of blanks", kGoodLine + "    \r\n" + kGoodLine,
                                                       "The line is blank.\rLine 2."}));

// Only positions 1-73 are read; what follows a detail record, however long, is not. (A NUL in
// a name is a control character and refused: see ImportRefusal.)
TEST_F(RestBack, AVeryLongDetailLineImports) {
    // As long as a line may be (longer ones are refused, see import_refusal_test.cpp).
    std::string longLine = kGoodLine.substr(0, 73) + std::string(1024 - 73, '7') + "\r\n";
    // The padded line still counts as a row, giving 2 rows read.
    expectDone(kRestoreMode, 2);
    import(kGoodLine + longLine + "99000200002469000000000\r\n", kRestoreMode);
    Rows got = rows();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0][1], "DELA CRUZ");
    // The first 73 characters are the good line's, so position 73 is its "H" and the trailing 7s
    // are never read.
    EXPECT_EQ(got[1][9], "H") << "only position 73 is the remark";
}

TEST_F(RestBack, MissingFilesAreReportedAndChangeNothing) {
    seedOldRows();
    const Rows before = rows();
    session.programFolderPath = disketteDir().string();
    ui.expectMsg("Error in restoration... Cannot open " + diskettePath("NOSUCH.TXT") +
                 ": No such file or directory");
    // A missing backup is reported with the full path and the system's reason.
    importChosenFile(context, kRestoreMode, "NOSUCH.TXT");

    // Without the employer record, Copy Billing cannot run its check and reports that file missing
    // instead.
    std::filesystem::remove(programDir() / "empdet.txt");
    ui.expectMsg("Error in restoration... Cannot open " + (programDir() / "empdet.txt").string() +
                 ": No such file or directory");
    import(fixture("billing_registered.txt"), kCopyMode);
    EXPECT_EQ(rows(), before);
}

TEST_F(RestBack, NothingHappensWithoutAModeOrAFile) {
    seedOldRows();
    const Rows before = rows();
    writeFile(disketteDir() / "BILL0406.TXT", fixture("billing_registered.txt"));
    session.programFolderPath = disketteDir().string();
    // With no mode set, nothing is shown at all.
    importChosenFile(context, ChooserMode::None, "BILL0406.TXT");
    EXPECT_TRUE(ui.shown().empty());

    for (ChooserMode mode : {kCopyMode, kRestoreMode}) {
        session.chooserMode = mode;
        ui.expectMsg("You have not selected a file to restore.");
        // An empty file name gets a message, and the mode stays set.
        importChosenFile(context, mode, "");
        EXPECT_EQ(session.chooserMode, mode);
    }
    EXPECT_EQ(rows(), before);
}

// A backup carries the sign of a negative amount paid at position 72; the restore keeps it, so
// the rows come back as they were written.
TEST_F(RestBack, BackupRestoresTheSignOfTheAmountPaid) {
    // The second record leaves the penalty at its default, which reads back as "0".
    std::vector<records::DetailRecord> written = {
        {"0405060708", "O'NEIL", "PATRICK", "", "S", "03/15/04", 100000, text::Money::fromCents(1250),
         text::Money::fromCents(-15025), "H"},
        {"0304050607", "PEÑA", "JOSÉ", "R", "C", "0", 750, {}, text::Money::fromCents(100000), " "},
    };
    // The header: "00", the registered number and 34 blanks.
    std::string file = "00" + std::string(kRegistered) + std::string(34, ' ') + "\r\n";
    for (const records::DetailRecord& r : written) file += r.format() + "\r\n";
    file += "99000200000125000084975\r\n";  // 1,000.00 - 150.25: the trailer's total is signed
    expectDone(kRestoreMode, 2);
    import(file, kRestoreMode, "ACME0406.txt");
    // 1250 cents reads back as "12.5", -15025 as "-150.25" and 100000 as "1000".
    EXPECT_EQ(rows(), (Rows{
                          {"0405060708", "O'NEIL", "PATRICK", "", "S", "03/15/04", "100000", "12.5",
                           "-150.25", "H", "<null>"},
                          {"0304050607", "PEÑA", "JOSÉ", "R", "C", "0", "750", "0", "1000", " ", "<null>"},
                      }));
}

struct RegisteredCase {
    std::string empdet;
    std::string number;
    bool registered;
};

// Trailing blanks count on both sides. A ten-character number padded with blanks matches only when
// padded the same way, and an empty empdet.txt matches nothing, not even an empty number.
TEST_F(RestBack, IsRegisteredERComparesTheFirstTenCharactersExactly) {
    for (const RegisteredCase& c : {
             RegisteredCase{"1234567897:ACME:x: :\r\n", "1234567897", true},
             RegisteredCase{"1234567897:ACME:x: :\r\n", "123456789 ", false},
             RegisteredCase{"12345678  :ACME:x: :\n", "12345678  ", true},
             RegisteredCase{"12345678  :ACME:x: :\n", "12345678", false},
             RegisteredCase{"", "", false},
         }) {
        writeFile(programDir() / "empdet.txt", c.empdet);
        EXPECT_EQ(isRegisteredEmployer(session, c.number), c.registered) << c.empdet << " / " << c.number;
    }
}

// Many more lines than any buffer: the whole file streams into the table.
TEST_F(RestBack, AFileOfThousandsOfLinesImportsWhole) {
    // 5000 lines, each with a penalty of 123.45, should sum to 617250.
    constexpr int kLines = 5000;
    std::string bytes;
    for (int i = 0; i < kLines; ++i) bytes += kGoodLine;
    bytes += "99500006172500000000000\r\n";
    expectDone(kRestoreMode, kLines);
    import(bytes, kRestoreMode, "BIG.TXT");
    store::Database db = store::openLoanDatabase(programDir());
    // Counts and sums in SQL rather than loading 5000 rows through rows().
    store::Statement count = db.prepare("SELECT count(*), sum(penaltyamount) FROM tavtrndat");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), kLines);
    EXPECT_NEAR(count.real(1), 123.45 * kLines, 0.001);
}

}  // namespace
}  // namespace tav::billing
