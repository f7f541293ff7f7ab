/*
 * Checks that the import refuses broken loan files with a message naming the fault and the line,
 * and that the refusal changes nothing. Each `RefusalCase` holds a mode, the file's bytes and the
 * expected message. The parameterized test writes the bytes to BILL0406.TXT, points the session at
 * the diskette folder and calls `importChosenFile`. It then requires an unchanged table, an
 * unchanged chooser mode and no kept tables. Two further tests show that a Windows-1252 file's
 * high bytes are read in place, and that a pipe or a folder is refused at once.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "billing/billing_fixture.h"
#include "billing/chosen_file.h"
#include "billing/kept_tables.h"

namespace tav::billing {
namespace {

using forms::Buttons;
using forms::Icon;
using store::ChooserMode;

constexpr ChooserMode kCopy = ChooserMode::CopyBilling;
constexpr ChooserMode kRestore = ChooserMode::RestoreBackup;

// A "00" header record. `kOtherHeader` differs from it at positions 3 to 12 and in the name.
const std::string kHeader = "001234567897ACME TRADING                  0406";
// A 73-byte detail line: type "10", KOR 3-12, surname 13-27, given name 28-42, initial 43-44, loan
// type 45, date 46-51, loan 52-57, penalty 58-64, paid 65-71, a blank at 72 and the remark at 73.
const std::string kGood = "100102030405DELA CRUZ      JUAN           A S04031500500000123450000000 H";
const std::string kOtherHeader = "009876543210OTHER EMPLOYER                0406";
// Two kGood lines: penalties 123.45 each, nothing paid.
const std::string kTrailerOfTwo = "99000200002469000000000";
// Count 1, penalty total 12345 and paid total 0, which matches a single `kGood`.
const std::string kTrailerOfOne = "99000100001234500000000";

// Sentences in a message are separated by CR; most cases append a further "\rLine N." naming the
// line at fault.
const std::string kInvalid =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount paid.";
const std::string kCut =
    "The line ends inside the amounts (positions 52 to 71).\rPlease check loan amount, penalty amount and "
    "amount paid.";
const std::string kType = "The record type (positions 1 to 2) is not two digits.\rThe line may be shifted.";
const std::string kDate =
    "The loan date (positions 46 to 51) is not a date.\rPlease check the loan date (yymmdd).";
const std::string kOther =
    "Employer ID number of a later header is not equal to REGISTERED.\rCopy Billing is discontinued.";
const std::string kTrailer =
    "The trailer (record 99) does not agree with the detail lines.\rThe file may be cut short or pieced "
    "together.";
// A missing trailer has no line to name, so these cases append no line number.
const std::string kNoTrailer = "The file has no trailer (record 99).\rThe file may be cut short.";
const std::string kStray =
    "There is data after the end-of-file mark (Ctrl-Z).\rThe file may be pieced together.";
const std::string kUnended =
    "The last line is a detail line without its line end.\rThe file may be cut short.";
// The UTF-8 message names the line holding the first multi-byte letter, even when an earlier line
// has another fault.
const std::string kUtf8 =
    "The file is not a Windows-1252 file: it is UTF-8 text, whose letters of more than one byte shift the "
    "positions.\rPlease save it as Windows-1252 (ANSI) and choose it again.";

const std::string kUtf8Bom =
    "The file is not a Windows-1252 file: it is UTF-8 text (it begins with a byte-order mark).\rPlease save "
    "it as Windows-1252 (ANSI) and choose it again.";
const std::string kUtf16 =
    "The file is not a Windows-1252 file: it is UTF-16 text, two bytes to each letter.\rPlease save it as "
    "Windows-1252 (ANSI) and choose it again.";
// Lines longer than 1024 bytes are refused before their fields are read.
const std::string kTooLong =
    "The line is longer than any record can be (more than 1024 bytes).\rThe file may not be a billing file "
    "or a backup.";

// Each byte followed (little-endian) or preceded (big-endian) by a zero, as UTF-16 holds these
// letters; `mark` first.
std::string utf16(const std::string& text, bool little, const std::string& mark) {
    std::string out = mark;
    // Each byte becomes a pair with a NUL, placed after it for little-endian and before it for
    // big-endian; this holds only for single-byte letters like these.
    for (const char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
}

// Builds the control-character message for the named field and its positions.
std::string controlIn(const std::string& field) {
    return "There is a tab or another control character in " + field +
           ".\rPlease check the names and codes of the line.";
}

// A loan as the agency writes it, surname PEÑAÑAÑAÑAÑAÑ, no middle initial and no loan type: in
// Windows-1252 one byte per letter; saved as UTF-8, each Ñ takes two and every later field
// moves right by six, yet the date, the amounts and the remark still read as a blank date,
// digits and a character (a loan of 40,315, amounts 500.00 and 1,234.50, a remark "5").
const std::string kEnyeCp1252 = std::string("100102030405") +
                                "PE\xD1"
                                "A\xD1"
                                "A\xD1"
                                "A\xD1"
                                "A\xD1"
                                "A\xD1  " +
                                "JUAN           " + "   " + "040315" + "005000" + "0012345" + "0050000" +
                                " H";
std::string toUtf8Enye(std::string line) {
    // Each 0xD1 byte is replaced by two bytes. The search resumes past both bytes, and each
    // replacement lengthens the line by one.
    for (std::size_t at = line.find('\xD1'); at != std::string::npos; at = line.find('\xD1', at + 2))
        line.replace(at, 1, "\xC3\x91");
    return line;
}

// Every line, the last included, ends with CR LF. Cases about an unended last line append that
// line after calling this function.
std::string lines(std::initializer_list<std::string> all) {
    std::string out;
    for (const std::string& l : all) out += l + "\r\n";
    return out;
}

// kGood with `bytes` written over it from position `pos` on.
std::string goodWith(std::size_t pos, const std::string& bytes) {
    // `replace` with a count equal to the new bytes' length overwrites in place. The line keeps
    // its 73 bytes unless the new bytes run past its end.
    std::string line = kGood;
    line.replace(pos - 1, bytes.size(), bytes);
    return line;
}

// Most refusals show a critical icon under the application title. The second-header case overrides
// both with the exclamation icon and "Copy Billing Records".
struct RefusalCase {
    const char* what;
    ChooserMode mode;
    std::string bytes;
    std::string message;
    Icon icon = Icon::Critical;
    std::string title = forms::kAppTitle;
};

// Test names and failure reports show the case's description instead of its bytes, which can run
// to a megabyte.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class ImportRefusal : public BillingFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Each file once replaced the loan table and said "Done."; now each is refused with the line at
// fault, and the table, every row and column, is as it was.
TEST_P(ImportRefusal, NamesTheLineAndLeavesTheTableAsItWas) {
    // The table is seeded so that a wrongful replacement would show as changed rows.
    const RefusalCase& c = GetParam();
    seedOldRows();
    const auto before = rows();
    writeFile(disketteDir() / "BILL0406.TXT", c.bytes);
    // The chosen name is looked up in the diskette folder.
    session.programFolderPath = disketteDir().string();
    // The mode is set beforehand so the final check can prove that a refusal leaves it as chosen.
    session.chooserMode = c.mode;
    ui.expectMsg(c.message, Buttons::OK, c.icon, c.title);
    importChosenFile(context, c.mode, "BILL0406.TXT");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(session.chooserMode, c.mode) << "a refused file can be chosen again";
    // A replaced table is kept in this folder; a refused file replaces nothing and so leaves the
    // folder empty.
    EXPECT_TRUE(listKeptTables(keptTablesFolder(programDir())).empty()) << "nothing replaced, nothing kept";
}

// Worked cases: one extra KOR digit shifts the date to "S04031", which is refused as a date. In
// the sign case, paid totals -100.00 + 100.00 = 0, but the trailer's "00020000" adds them
// unsigned. In the UTF-8 backup, the six-byte shift makes positions 52-71 read loan 40315, penalty
// 50000 and paid 123450, which the trailer "99000100005000000123450" matches, so only the encoding
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImportRefusal,
    ::testing::Values(
        RefusalCase{"exponent in the penalty", kCopy, lines({kHeader, kGood, goodWith(58, "00100E3"), kGood}),
                    kInvalid + "\rLine 3."},
        RefusalCase{"exponent in the amount paid", kCopy, lines({kHeader, kGood, goodWith(65, "03405E5")}),
                    kInvalid + "\rLine 3."},
        RefusalCase{"thousands separator", kCopy, lines({kHeader, goodWith(52, "5,0000")}),
                    kInvalid + "\rLine 2."},
        RefusalCase{"minus sign", kCopy, lines({kHeader, goodWith(65, "-000100")}), kInvalid + "\rLine 2."},
        RefusalCase{"line cut inside the penalty", kCopy, lines({kHeader, kGood, kGood.substr(0, 60), kGood}),
                    kCut + "\rLine 3."},
        RefusalCase{"record type blank and 1", kCopy, lines({kHeader, " " + kGood}), kType + "\rLine 2."},
        RefusalCase{"record type 1 and blank", kCopy, lines({kHeader, kGood, "1 " + kGood.substr(2)}),
                    kType + "\rLine 3."},
        RefusalCase{"text for a record type", kRestore, lines({kGood, std::string(1000, 'X')}),
                    kType + "\rLine 2."},
        RefusalCase{"NUL byte in the record type", kRestore,
                    lines({kGood, std::string("\0"
                                              "0junk",
                                              6)}),
                    kType + "\rLine 2."},
        RefusalCase{"KOR number one digit too long", kCopy,
                    lines({kHeader, kGood.substr(0, 12) + "9" + kGood.substr(12)}), kDate + "\rLine 2."},
        RefusalCase{"letters for a loan date", kCopy, lines({kHeader, goodWith(46, "ABCDEF")}),
                    kDate + "\rLine 2."},
        RefusalCase{"month 13 in a loan date", kCopy, lines({kHeader, goodWith(46, "991399")}),
                    kDate + "\rLine 2."},
        RefusalCase{"second header of another employer", kCopy, lines({kHeader, kGood, kOtherHeader, kGood}),
                    kOther + "\rLine 3.", Icon::Exclamation, "Copy Billing Records"},
        RefusalCase{"data after Ctrl-Z", kCopy, lines({kHeader, kGood, kGood}) + "\x1a" + lines({kGood}),
                    kStray + "\rLine 4."},
        RefusalCase{"data on a later line after Ctrl-Z", kCopy,
                    lines({kHeader, kGood}) + "\x1a\r\n\x1a\r\n" + lines({kGood}), kStray + "\rLine 5."},
        RefusalCase{"no trailer", kRestore, lines({kHeader, kGood, kGood}), kNoTrailer},
        RefusalCase{"empty file", kRestore, "", kNoTrailer},
        RefusalCase{"trailer counts one line", kRestore, lines({kHeader, kGood, kGood, kTrailerOfOne}),
                    kTrailer + "\rLine 4."},
        RefusalCase{"trailer's penalty total a cent off", kRestore,
                    lines({kHeader, kGood, kGood, "99000200002469100000000"}), kTrailer + "\rLine 4."},
        RefusalCase{
            "trailer's payment total ignores the sign", kRestore,
            lines({kHeader, goodWith(65, "0010000-"), goodWith(65, "0010000 "), "99000200002469000020000"}),
            kTrailer + "\rLine 4."},
        RefusalCase{"detail line after the trailer", kRestore, lines({kHeader, kGood, kTrailerOfOne, kGood}),
                    kTrailer + "\rLine 4."},
        RefusalCase{"second trailer", kRestore, lines({kHeader, kGood, kTrailerOfOne, kTrailerOfOne}),
                    kTrailer + "\rLine 4."},
        RefusalCase{"trailer cut short", kRestore, lines({kHeader, kGood, "9900010000"}),
                    kTrailer + "\rLine 3."},
        RefusalCase{"trailer with a sign", kRestore, lines({kHeader, kGood, "990001000012345-0000001"}),
                    kTrailer + "\rLine 3."},
        RefusalCase{"last detail line without its line end", kCopy, lines({kHeader, kGood}) + kGood,
                    kUnended + "\rLine 3."},
        RefusalCase{"last detail line cut inside the amounts", kCopy,
                    lines({kHeader, kGood}) + kGood.substr(0, 60), kUnended + "\rLine 3."},
        RefusalCase{"backup's last detail line without its line end", kRestore, lines({kHeader}) + kGood,
                    kUnended + "\rLine 2."},
        RefusalCase{"tab inside the KOR number", kCopy, lines({kHeader, kGood, goodWith(8, "\t")}),
                    controlIn("the KOR number (positions 3 to 12)") + "\rLine 3."},
        RefusalCase{"tab ending the surname", kCopy, lines({kHeader, goodWith(22, "\t")}),
                    controlIn("the surname (positions 13 to 27)") + "\rLine 2."},
        RefusalCase{"NUL byte in the given name", kRestore,
                    lines({goodWith(30, std::string(1, '\0')), kTrailerOfOne}),
                    controlIn("the given name (positions 28 to 42)") + "\rLine 1."},
        RefusalCase{"DEL as the middle initial", kCopy, lines({kHeader, goodWith(43, "\x7F")}),
                    controlIn("the middle initial (positions 43 to 44)") + "\rLine 2."},
        RefusalCase{"escape as the loan type", kCopy, lines({kHeader, goodWith(45, "\x1B")}),
                    controlIn("the loan type (position 45)") + "\rLine 2."},
        RefusalCase{"undefined Windows-1252 byte as the remark", kCopy,
                    lines({kHeader, goodWith(73, "\x81")}),
                    controlIn("the remark (position 73)") + "\rLine 2."},
        RefusalCase{"UTF-8 file whose shifted fields still read", kCopy,
                    lines({kHeader, kGood, toUtf8Enye(kEnyeCp1252), kGood}), kUtf8 + "\rLine 3."},
        RefusalCase{"UTF-8 backup whose trailer agrees with the shifted amounts", kRestore,
                    lines({kHeader, toUtf8Enye(kEnyeCp1252), "99000100005000000123450"}),
                    kUtf8 + "\rLine 2."},
        RefusalCase{"UTF-8 file refused for its letters, not for the date they shift", kCopy,
                    lines({kHeader, toUtf8Enye(kGood.substr(0, 12) + "\xD1\xD1" + kGood.substr(14)), kGood}),
                    kUtf8 + "\rLine 2."},
        RefusalCase{"UTF-8 with its byte-order mark", kCopy, "\xEF\xBB\xBF" + lines({kHeader, kGood}),
                    kUtf8Bom + "\rLine 1."},
        RefusalCase{"UTF-8 backup with its byte-order mark and letters", kRestore,
                    "\xEF\xBB\xBF" + lines({kHeader, toUtf8Enye(kEnyeCp1252), "99000100005000000123450"}),
                    kUtf8Bom + "\rLine 1."},
        RefusalCase{"UTF-16 little-endian with its mark", kCopy,
                    utf16(lines({kHeader, kGood}), true, "\xFF\xFE"), kUtf16 + "\rLine 1."},
        RefusalCase{"UTF-16 little-endian without a mark", kRestore,
                    utf16(lines({kGood, kTrailerOfOne}), true, ""), kUtf16 + "\rLine 1."},
        RefusalCase{"UTF-16 big-endian with its mark", kCopy,
                    utf16(lines({kHeader, kGood}), false, "\xFE\xFF"), kUtf16 + "\rLine 1."},
        RefusalCase{"UTF-8 file whose first fault comes before its first letter of two bytes", kCopy,
                    lines({kHeader, goodWith(46, "ABCDEF"), kGood, toUtf8Enye(kEnyeCp1252)}),
                    kUtf8 + "\rLine 4."},
        RefusalCase{"a line of a megabyte", kCopy, lines({kHeader, kGood, std::string(1 << 20, '1'), kGood}),
                    kTooLong + "\rLine 3."},
        RefusalCase{"a backup of one long line without an end", kRestore, std::string(5000, ' '),
                    kTooLong + "\rLine 1."},
        RefusalCase{"UTF-8 only in the header's name", kCopy,
                    lines({"001234567897ACME \xC3\x91"
                           "ANDU TRADING           0406",
                           kGood}),
                    kUtf8 + "\rLine 1."}));

// A Windows-1252 file is read byte for byte, even where two of its letters happen to form a
// UTF-8 sequence; its last line, when not a detail line, may lack its line end.
TEST_F(BillingFixture, AWindows1252FileReadsItsLettersInPlace) {
    // The line must be 73 bytes so that its date, amounts and remark sit at `kGood`'s positions.
    ASSERT_EQ(kEnyeCp1252.size(), 73u);
    // The surname begins with two bytes that also form a valid UTF-8 sequence. Everything from
    // position 46 on is taken from `kGood`.
    const std::string pair = std::string("100203040506") +
                             "\xC3\x91"
                             "ANDU         " +
                             "JOSE           " + "R " + "S" + kGood.substr(45);
    // The whole file is not valid UTF-8, because each 0xD1 in the first detail line is followed by
    // an ASCII letter. Every byte is therefore read as Windows-1252. The trailer is the last line
    // and may lack its line end, since it is not a detail line.
    writeFile(disketteDir() / "BILL0406.TXT", lines({kHeader, kEnyeCp1252, pair}) + kTrailerOfOne);
    session.programFolderPath = disketteDir().string();
    ui.expectMsg("Copy Billing Records Done.\r2 rows read.");
    importChosenFile(context, kCopy, "BILL0406.TXT");
    const auto got = rows();
    ASSERT_EQ(got.size(), 2u);
    // The loan "005000" is stored as 5000, the penalty "0012345" as 123.45 and the paid "0050000"
    // as 500. The blank middle initial and loan type are stored as empty.
    EXPECT_EQ(got[0], (std::vector<std::string>{"0102030405", "PEÑAÑAÑAÑAÑAÑ", "JUAN", "", "", "03/15/04",
                                                "5000", "123.45", "500", "H", "<null>"}));
    EXPECT_EQ(got[1][1], "Ã‘ANDU") << "two Windows-1252 letters, as the file holds them";
    EXPECT_EQ(got[1][3], "R");
}

// A FIFO once hung the program: open() waited for a writer that never came.
TEST_F(BillingFixture, AFifoOrAFolderIsRefusedAtOnce) {
    seedOldRows();
    const auto before = rows();
    session.programFolderPath = disketteDir().string();
#ifdef _WIN32
    const char* const names[] = {"FOLDER.TXT"};
#else
    // Creating the FIFO must succeed, or the test would never reach the case it checks.
    ASSERT_EQ(::mkfifo((disketteDir() / "PIPE.TXT").c_str(), 0600), 0);
    const char* const names[] = {"PIPE.TXT", "FOLDER.TXT"};
#endif
    // A directory named like a text file is refused just as the pipe is.
    std::filesystem::create_directories(disketteDir() / "FOLDER.TXT");
    for (const char* name : names) {
        // Each name expects its own message, built from the diskette folder's path and the name.
        ui.expectMsg(disketteDir().string() + "/" + name +
                     " is not a file that can be read (it is a folder, a device or a pipe).");
        importChosenFile(context, kCopy, name);
    }
    // Neither refusal touched the table.
    EXPECT_EQ(rows(), before);
#ifdef _WIN32
    // The skip comes after the folder checks, so on Windows the folder is still checked while the
    // report shows that the pipe went untested.
    GTEST_SKIP() << "the FIFO: Windows has no named pipe that lives in a folder; the folder was refused";
#endif
}

}  // namespace
}  // namespace tav::billing
