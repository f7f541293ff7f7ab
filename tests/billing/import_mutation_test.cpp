/*
 * Checks the loan-file import against an independent model by feeding it 200 randomly damaged
 * copies of one good file. For each copy, the test compares the loan table after the import with
 * what `Model::read` says the file must yield. `mutate` makes one to three random byte-level
 * changes per copy. `Model::read` splits the bytes into lines, refuses the file at the first
 * broken rule, and otherwise builds the expected rows and, for a backup, the trailer totals. The
 * test alternates the two chooser modes and reseeds the table whenever an accepted file has
 * emptied it.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <random>

#include "billing/billing_fixture.h"
#include "billing/import.h"
#include "store/schema.h"
#include "text/cp1252.h"
#include "text/dates.h"
#include "text/mask.h"

namespace tav::billing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using store::ChooserMode;

// An independent reading of a loan file, written plainly from the rules rather than from the
// import's code: the rows it must store, or nullopt when it must refuse the file.
class Model {
  public:
    // `mode` chooses which rules apply; `registered` is the ten characters that Copy Billing
    // requires at positions 3 to 12 of the first line and of each "00" header.
    Model(ChooserMode mode, std::string registered) : mode_(mode), registered_(std::move(registered)) {}

    // The bytes are split into lines first; then each line is checked in order and the first
    // broken rule refuses the whole file. Only "10" detail lines become rows, in file order.
    std::optional<Rows> read(const std::string& bytes) const {
        std::vector<std::string> lines;
        std::string line;
        // True while the current line holds bytes that no line end has closed yet.
        bool open = false;
        std::size_t i = 0;
        // Reading stops at the first Ctrl-Z (0x1A); whatever follows it is checked separately
        // below.
        for (; i < bytes.size() && bytes[i] != 0x1A; ++i) {
            if (bytes[i] == '\r' || bytes[i] == '\n') {
                // A CR LF pair ends one line, and a lone CR or LF also ends one. So "\r\r" yields
                // an empty line, which the blank-line rule below refuses.
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                lines.push_back(line);
                line.clear();
                open = false;
            } else {
                line += bytes[i];
                open = true;
            }
        }
        if (open) lines.push_back(line);
        // True only when the text ran out of bytes with a line still open; a last line closed by
        // Ctrl-Z does not count as unended.
        const bool lastUnended = open && i == bytes.size();
        // The encoding test covers only the bytes before Ctrl-Z, the same bytes that were split
        // into lines.
        if (isUtf8Text(bytes.substr(0, i))) return std::nullopt;
        // `++i` steps past the Ctrl-Z. When there was none, `i` is already past the end and the
        // loop does not run. After the mark, only line ends and further Ctrl-Z bytes are allowed.
        for (++i; i < bytes.size(); ++i)
            if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != 0x1A) return std::nullopt;

        // In Copy Billing an empty file is refused here. In Restore Backup an empty file goes on
        // to be refused for having no trailer.
        if (mode_ == ChooserMode::CopyBilling && (lines.empty() || cut(lines[0], 3, 10) != registered_))
            return std::nullopt;
        Rows rows;
        long long count = 0, penalty = 0, paid = 0;
        std::optional<std::string> trailer;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& l = lines[n];
            // An empty or whitespace-only line is refused wherever it stands, including between
            // two good lines.
            if (l.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
            // The record type is positions 1 and 2, and both must be digits; a leading space or a
            // NUL therefore refuses the line.
            if (l.size() < 2 || !digits(l.substr(0, 2))) return std::nullopt;
            const std::string type = l.substr(0, 2);
            if (type == "00" && mode_ == ChooserMode::CopyBilling && cut(l, 3, 10) != registered_)
                return std::nullopt;
            // At most one trailer; a second "99" refuses the file.
            if (type == "99" && mode_ == ChooserMode::RestoreBackup) {
                if (trailer) return std::nullopt;
                trailer = l;
            }
            // Other record types, such as "00" in a backup or "99" in a billing file, pass without
            // further checks.
            if (type != "10") continue;
            if (trailer && mode_ == ChooserMode::RestoreBackup) return std::nullopt;
            // Only a detail line is refused for lacking its line end; a header or trailer may end
            // the file unended.
            if (lastUnended && n + 1 == lines.size()) return std::nullopt;
            // The text fields, 3-45 and the remark at 73, hold no control character.
            for (std::size_t pos = 3; pos <= 73; pos = pos == 45 ? 73 : pos + 1) {
                const std::string c = cut(l, pos, 1);
                // A position beyond the line's end yields an empty cut, which counts as an
                // ordinary letter.
                const auto b = c.empty() ? 'A' : static_cast<unsigned char>(c[0]);
                if (b < 32 || b == 127 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                    return std::nullopt;
            }
            long long amounts[3] = {0, 0, 0};
            // A line shorter than 52 bytes has no amounts and stores zeros. A line that reaches
            // position 52 must reach 71, and all twenty bytes must be digits, so "5,0000" or "E3"
            // refuse it.
            if (l.size() >= 52) {
                if (l.size() < 71 || !digits(l.substr(51, 20))) return std::nullopt;
                // The loan is read as whole units, while the penalty and the amount paid are read
                // in hundredths: "0012345" becomes 123.45.
                amounts[0] = std::stoll(l.substr(51, 6));
                amounts[1] = std::stoll(l.substr(57, 7));
                amounts[2] = std::stoll(l.substr(64, 7));
            }
            const std::string date = cut(l, 46, 6);
            std::string stored = "0";
            // A blank date or "000000" is stored as "0". Anything else must be six digits that
            // form a real yymmdd date.
            if (date.find_first_not_of(' ') != std::string::npos && date != "000000") {
                if (date.size() != 6 || !digits(date)) return std::nullopt;
                const int yy = std::stoi(date.substr(0, 2)), mm = std::stoi(date.substr(2, 2));
                // A two-digit year below 30 counts as 20yy; any other counts as 19yy.
                if (!text::isValidDate(yy < 30 ? 2000 + yy : 1900 + yy, mm, std::stoi(date.substr(4, 2))))
                    return std::nullopt;
                // The yymmdd field is stored as mm/dd/yy.
                stored = date.substr(2, 2) + "/" + date.substr(4, 2) + "/" + date.substr(0, 2);
            }
            // A backup's amount paid is signed at 72; a billing file's is not read there.
            const bool negative = mode_ == ChooserMode::RestoreBackup && l.size() >= 72 && l[71] == '-';
            const long long paidSigned = negative ? -amounts[2] : amounts[2];
            // Columns: KOR 3-12, surname 13-27, given name 28-42, middle initial 43-44, loan type
            // 45, date, loan, penalty, paid, remark 73, and a literal "<null>". Text is trimmed of
            // spaces and converted from Windows-1252.
            rows.push_back({trimmed(l, 3, 10), trimmed(l, 13, 15), trimmed(l, 28, 15), trimmed(l, 43, 2),
                            trimmed(l, 45, 1), stored, text::plainNumber(static_cast<double>(amounts[0])),
                            text::plainNumber(amounts[1] / 100.0), text::plainNumber(paidSigned / 100.0),
                            text::cp1252ToUtf8(cut(l, 73, 1)), "<null>"});
            ++count;
            penalty += amounts[1];
            paid += paidSigned;
        }
        if (mode_ == ChooserMode::RestoreBackup) {
            if (!trailer) return std::nullopt;
            char expected[64];
            // The expected trailer is "99", then the count in four digits, the penalty total in
            // nine and the paid total in eight. Two lines with penalty 12345 each and nothing paid
            // give "99000200002469000000000".
            std::snprintf(expected, sizeof expected, "99%04lld%09lld%08lld", count, penalty, paid);
            // An all-zero trailer is also accepted, but only when the file has no detail lines.
            const bool empty = *trailer == "99" + std::string(22, '0') && count == 0;
            if (*trailer != expected && !empty) return std::nullopt;
        }
        return rows;
    }

  private:
    // Holds a byte above 0x7F, and the C library's own decoder takes the whole text as UTF-8.
    static bool isUtf8Text(std::string text) {
        // A text with no byte at or above 0x80 is never counted as UTF-8, so plain ASCII files
        // read as Windows-1252.
        if (std::none_of(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return false;
#ifdef _WIN32
        // The system's own decoder there, which refuses whatever is not UTF-8, surrogates included.
        return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0) > 0;
#else
        // The text is converted to UTF-32LE, so that each decoded code point fills exactly four
        // output bytes.
        iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
        // Each input byte yields at most one code point, so four output bytes per input byte, plus
        // four spare, cannot overflow.
        std::string out(text.size() * 4 + 4, '\0');
        // `text` is taken by value so that `data()` gives the non-const pointer `iconv` advances.
        char* in = text.data();
        char* to = out.data();
        std::size_t inLeft = text.size(), outLeft = out.size();
        // The text is UTF-8 only if the conversion succeeds and consumes every input byte; a
        // trailing partial sequence leaves `inLeft` above zero.
        const bool whole =
            ::iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
        ::iconv_close(cd);
        if (!whole) return false;
        // No surrogates (which some decoders let through).
        for (std::size_t k = 0; k + 4 <= out.size() - outLeft; k += 4) {
            const auto cp = static_cast<std::uint32_t>(static_cast<unsigned char>(out[k])) |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(out[k + 1])) << 8 |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(out[k + 2])) << 16;
            if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        }
        return true;
#endif
    }
    // An empty string is not counted as digits.
    static bool digits(const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    }
    // `pos` is 1-based. A position past the line's end gives an empty string, and `substr`
    // shortens a width that runs past the end.
    static std::string cut(const std::string& l, std::size_t pos, std::size_t width) {
        return pos > l.size() ? std::string() : l.substr(pos - 1, width);
    }
    // Spaces are trimmed from both ends before conversion; a field of spaces only becomes empty.
    static std::string trimmed(const std::string& l, std::size_t pos, std::size_t width) {
        std::string s = cut(l, pos, width);
        const std::size_t b = s.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        return text::cp1252ToUtf8(s.substr(b, s.find_last_not_of(' ') - b + 1));
    }

    ChooserMode mode_;
    std::string registered_;
};

// One random change of the kind a damaged or hostile file carries.
std::string mutate(std::string bytes, std::mt19937& random) {
    // Returns a uniform index in [0, n), or 0 when `n` is 0.
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // The explicit length of 23 keeps the embedded NUL byte, which would otherwise end the
    // literal.
    static const std::string kBytes = std::string("0123456789 -+E,.\r\n\x1a\t\0\xD1\x81X", 23);
    // Each copy gets one to three changes.
    const int changes = 1 + static_cast<int>(pick(3));
    // Once truncation has emptied the bytes, no further change is tried.
    for (int c = 0; c < changes && !bytes.empty(); ++c) {
        const std::size_t at = pick(bytes.size());
        // Six kinds of change: overwrite one byte, insert one, erase one to three, truncate at
        // `at`, duplicate a line, or turn a digit into another digit.
        switch (pick(6)) {
            case 0:
                bytes[at] = kBytes[pick(kBytes.size())];
                break;
            case 1:
                bytes.insert(at, 1, kBytes[pick(kBytes.size())]);
                break;
            case 2:
                // `erase` stops at the end, so an erase near the end removes fewer bytes.
                bytes.erase(at, 1 + pick(3));
                break;
            case 3:
                bytes.resize(at);
                break;
            case 4: {
                // This copies the line holding `at`, with its line end, in front of itself. When
                // `bytes[at]` is itself a line feed, the line after it is copied instead.
                const std::size_t start = bytes.rfind('\n', at);
                const std::size_t from = start == std::string::npos ? 0 : start + 1;
                bytes.insert(from, bytes.substr(from, bytes.find('\n', from) - from + 1));
                break;
            }
            default:
                // A non-digit at `at` leaves the bytes unchanged for this change.
                if (std::isdigit(static_cast<unsigned char>(bytes[at])))
                    bytes[at] = static_cast<char>('0' + pick(10));
        }
    }
    return bytes;
}

// Adds nothing to BillingFixture; it names the suite.
class ImportMutation : public BillingFixture {};

// Whatever a file becomes, the import stores exactly what an independent reading finds in it,
// or refuses it and leaves the table, every row and column, as it was; it never does one when
// the reading calls for the other.
TEST_F(ImportMutation, EachMutatedFileImportsExactlyOrIsRefusedWithTheTableUnchanged) {
    const std::string copyFile = fixture("billing_registered.txt");
    // Both modes start from the same bytes. A backup without a matching trailer is refused, so
    // Restore Backup runs mostly exercise the refusal path.
    const std::string restoreFile = copyFile;
    // The fixed seed makes each run's mutations repeat exactly.
    std::mt19937 random(20040615);
    seedOldRows();
    // One database connection serves all 200 runs, so each import sees the table that the previous
    // run left.
    store::Database db = store::openLoanDatabase(programDir());
    int imported = 0, refused = 0;
    for (int run = 0; run < 200; ++run) {
        const ChooserMode mode = run % 2 == 0 ? ChooserMode::CopyBilling : ChooserMode::RestoreBackup;
        const std::string bytes = mutate(mode == ChooserMode::CopyBilling ? copyFile : restoreFile, random);
        writeFile(disketteDir() / "MUTANT.TXT", bytes);
        // This snapshot is what a refusal must leave behind.
        const Rows before = rows();
        const ImportResult result =
            importLoanFile(db, disketteDir() / "MUTANT.TXT", mode, std::string(kRegistered));
        // The model reads the same bytes the import read, with the same mode and the same
        // registered employer.
        const std::optional<Rows> expected = Model(mode, kRegistered).read(bytes);
        const Rows after = rows();
        // An accepted file must be one the model also accepts, and the table must then equal the
        // model's rows exactly.
        if (result.kind == ImportResult::Kind::Done) {
            ++imported;
            EXPECT_TRUE(expected && after == *expected)
                << "run " << run << " imported what it should not have:\n"
                << ::testing::PrintToString(bytes);
        } else {
            ++refused;
            // A refusal must leave every row and column as it was, and the model must agree that
            // the file is bad.
            EXPECT_EQ(after, before) << "run " << run;
            EXPECT_FALSE(expected) << "run " << run << " refused a good file: " << result.message << "\n"
                                   << ::testing::PrintToString(bytes);
        }
        // The loop stops at the first failure, so the printed bytes point at one case rather than
        // a flood.
        if (::testing::Test::HasFailure()) break;
        // An accepted file without detail lines empties the table. Reseeding it keeps later
        // refusals compared against real rows.
        if (after.empty()) seedOldRows();
    }
    // Both thresholds show that the mutations reach both outcomes and not only one.
    EXPECT_GT(imported, 20);
    EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace tav::billing
