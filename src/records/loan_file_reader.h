#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/line_source.h"
#include "records/trailer_record.h"
#include "text/money.h"

// One model of the month's files: a billing file from the agency, a backup, a generated diskette
// file. Each is a header "00", detail records "10" and a trailer "99"; who wrote the file decides
// what is read of them.
namespace tav::records {

enum class FileKind {
    Billing,  // the agency's billing file: the sign at 72 is not read
    Written,  // a file this program wrote (a backup, a diskette file): the writer's sign at 72 is read
};

// What becomes of the trailer records.
enum class TrailerRule {
    Skipped,   // not read at all (Copy Billing)
    Reported,  // read: a detail line or a second trailer after it, or one that does not read, is
               // refused; whether it agrees with the rows is the caller's to say
    Required,  // as Reported, and the file must end with one that agrees with its rows (Restore Backup)
};

// Whose employer number every header must carry.
enum class EmployerRule {
    Unchecked,
    Registered,   // `registeredEr`'s, the first line's before any row is handed out (Copy Billing)
    OfFirstLine,  // the first line's: a file of one employer, whoever it is
};

struct ReadRules {
    FileKind kind = FileKind::Billing;
    TrailerRule trailer = TrailerRule::Skipped;
    EmployerRule employer = EmployerRule::Unchecked;
    std::optional<std::string> registeredEr;  // Registered: nullopt when nobody is registered

    static ReadRules copyBilling(std::optional<std::string> registeredEr) {
        return {FileKind::Billing, TrailerRule::Skipped, EmployerRule::Registered, std::move(registeredEr)};
    }
    static ReadRules restoreBackup() {
        return {FileKind::Written, TrailerRule::Required, EmployerRule::Unchecked, {}};
    }
};

// The file, or a line of it, cannot be read exactly: `message` is the whole text for the clerk,
// "\rLine N." at its end when one line is at fault.
class LoanFileRefused : public std::runtime_error {
  public:
    enum class Reason {
        Empty,           // the employer's check found no first line
        NotAFile,        // a folder, a FIFO or a device
        OtherEmployer,   // a header names another employer
        InvalidAmounts,  // a detail line's amounts are not all digits, or do not fit
        BlankLine,
        Unreadable,  // any other line, or the file as a whole, that cannot be read exactly
    };
    LoanFileRefused(Reason reason, const std::string& message, long line)
        : std::runtime_error(message), reason(reason), line(line) {}
    Reason reason;
    long line;  // counting from 1; 0 when no one line is at fault
};

struct LoanRow {
    long line = 0;
    DetailRecord record;
};

// Reads a file once, line by line, handing out its detail records; the first line that cannot be
// read exactly, or a file that does not hold together under its rules, is refused. Nothing but
// the line being read is held, so a file of any size streams through.
//
// Every line is read exactly: two-digit record types (other numbers than 00, 10 and 99 are passed
// over); no blank line; detail lines with digits-only amounts, not cut inside them, a real loan
// date or none, no control character in a text, values that fit their positions, and a line end
// after the last one; nothing after a Ctrl-Z. A file that is wholly UTF-8 is refused as such
// rather than for what a shifted position holds.
class LoanFileReader {
  public:
    // Opens the file (LoanFileRefused NotAFile for a folder, FIFO or device; std::runtime_error
    // when it cannot be opened). Under an employer rule reads the first line at once and refuses
    // an empty file or another employer's number, so nothing need be touched for those.
    LoanFileReader(const std::filesystem::path& file, ReadRules rules);

    // The next detail record into `row` (its storage reused); false at the end, once the end
    // checks have passed. Throws LoanFileRefused, or std::runtime_error when a read fails.
    bool next(LoanRow& row);

    // The first header record read so far.
    const std::optional<HeaderRecord>& header() const { return header_; }
    // The trailer read so far (never under TrailerRule::Skipped) and its line.
    const std::optional<TrailerRecord>& trailer() const { return trailer_; }
    long trailerLine() const { return trailerLine_; }
    // What the rows handed out add up to: their count, penalties and amounts paid as read.
    std::int64_t count() const { return count_; }
    text::Money penalty() const { return penalty_; }
    text::Money amountPaid() const { return amountPaid_; }
    // There is a trailer and its count and totals are those of the rows.
    bool trailerAgrees() const;

  private:
    bool nextLine(std::string_view& line);
    [[noreturn]] void refuse(LoanFileRefused::Reason reason, const std::string& message);
    void refuseIfUtf8();
    void readDetail(std::string_view line, DetailRecord& r);
    void readTrailer(std::string_view line);
    void checkEnd();

    ReadRules rules_;
    LineSource source_;
    std::optional<std::string> employer_;    // every header's, under an employer rule
    std::optional<std::string_view> first_;  // read for the employer check, handed out first
    std::optional<HeaderRecord> header_;
    std::optional<TrailerRecord> trailer_;
    long trailerLine_ = 0;
    std::int64_t count_ = 0;
    text::Money penalty_;
    text::Money amountPaid_;
};

// A whole file held for a person to look at (describe, diff): what LoanFileReader gives.
struct LoanFile {
    std::filesystem::path path;
    FileKind kind = FileKind::Billing;
    std::optional<HeaderRecord> header;
    std::vector<LoanRow> rows;
    text::Money penalty;     // over the rows
    text::Money amountPaid;  // over the rows, signed where the file is one the program wrote
    std::optional<TrailerRecord> trailer;
    long trailerLine = 0;

    text::Money total() const { return penalty + amountPaid; }
    bool trailerAgrees() const;
};

// Reads the whole file under `rules`. Throws as LoanFileReader does.
LoanFile readLoanFile(const std::filesystem::path& file, const ReadRules& rules);

// Reads the file as the program reads it. A file that Restore Backup takes (one ending in a
// trailer that agrees with its rows read with their signs, as the writer always ends a file) is
// one the program wrote, read with the sign at 72. Any other file is the agency's: read as Copy
// Billing reads it, with its trailer read (a row or a second trailer after it refused) and left
// for the caller to report. Either way every header must name the employer of the first line, as
// Copy Billing demands of the employer registered. Throws as LoanFileReader.
LoanFile readLoanFileAsTheProgramDoes(const std::filesystem::path& file);

}  // namespace tav::records
