/*
 * Reads a loan file line by line through a LineSource and checks each line under the ReadRules.
 * Every fault becomes a LoanFileRefused that carries a reason and, when one line is at fault, that
 * line's number. Under an employer rule, the constructor reads the first line early and parks it
 * in first_, and nextLine hands it out again before anything else. next() dispatches on record
 * type: details go through readDetail, which also keeps the running count and totals, and trailers
 * go through readTrailer. At the end, checkEnd compares those totals with the trailer, and
 * readLoanFile drains a reader into a whole LoanFile.
 */
#include "records/loan_file_reader.h"

#include "records/file_messages.h"
#include "records/fixed_width.h"
#include "records/layout.h"

namespace tav::records {

namespace fs = std::filesystem;
using Reason = LoanFileRefused::Reason;

namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string controlCharacterMessage(const ControlCharacter& e) {
    const Field* f = detail::fieldAt(e.pos);
    // A position that falls in no known field is still named, as a plain text field at that
    // position and width.
    const Field at = f != nullptr ? *f : Field{"field", e.pos, e.width, FieldKind::Text};
    return messages::kControlCharacter + ("the " + std::string(at.name)) + " (" + positionsOf(at) + ")" +
           messages::kControlCharacterEnd;
}

LineSource openSource(const fs::path& file) {
    try {
        return LineSource(file);
    } catch (const platform::NotARegularFile&) {
        // Only a non-regular file is turned into a refusal here; any other failure to open
        // propagates from LineSource.
        throw LoanFileRefused(Reason::NotAFile, file.string() + messages::kNotAFile, 0);
    }
}

}  // namespace

LoanFileReader::LoanFileReader(const fs::path& file, ReadRules rules)
    : rules_(std::move(rules)), source_(openSource(file)) {
    // With no employer rule nothing is read ahead, so first_ stays empty and next() starts at the
    // file's first line.
    if (rules_.employer == EmployerRule::Unchecked) return;
    std::string_view line;
    if (!nextLine(line)) {
        // The end checks run before Empty is thrown, so a UTF-8 file, a stray after the end or,
        // under TrailerRule::Required, the missing trailer is named instead of emptiness.
        checkEnd();
        throw LoanFileRefused(Reason::Empty, file.string() + messages::kEmpty, 0);
    }
    // The first line is taken for a header whatever its type, as the import always has.
    const std::string erNum = HeaderRecord::parse(line).erNum;
    // Under Registered with a nullopt registeredEr, employer_ stays empty and no number equals it,
    // so every file is refused as another employer's.
    employer_ = rules_.employer == EmployerRule::Registered ? rules_.registeredEr : erNum;
    if (erNum != employer_) throw LoanFileRefused(Reason::OtherEmployer, messages::kEmployerMismatch, 0);
    // Kept so that next() reads this line again as a record: a header is stored in header_, and a
    // detail is handed out like any other.
    first_ = line;
}

bool LoanFileReader::nextLine(std::string_view& line) {
    if (first_) {
        line = *first_;
        first_.reset();
        return true;
    }
    try {
        return source_.next(line);
    } catch (const SourceRefused& e) {
        // The source's line number travels with the refusal, so a read fault still points at its
        // line.
        throw LoanFileRefused(Reason::Unreadable, e.what(), e.line);
    }
}

void LoanFileReader::refuse(Reason reason, const std::string& message) {
    // A file cut short or written to while read shows faults of its own making (a line cut in
    // two, a trailer that no longer agrees): the change is the fault to name.
    if (source_.changed()) throw LoanFileRefused(Reason::Unreadable, messages::kChangedWhileRead, 0);
    // Taken before the UTF-8 scan, which reads on through the rest of the file.
    const long line = source_.lineNumber();
    // A wholly UTF-8 file outranks the fault at hand, whose shifted positions would otherwise be
    // reported as the fault.
    refuseIfUtf8();
    throw LoanFileRefused(reason, message + messages::lineSuffix(line), line);
}

void LoanFileReader::refuseIfUtf8() {
    long line = 0;
    try {
        line = source_.utf8LineOfWholeFile();
    } catch (const SourceRefused&) {
        // Reading on found another fault; the one at hand is the one to name.
    }
    // Zero means no UTF-8 line was found, or the scan itself hit another fault and was abandoned.
    if (line != 0)
        throw LoanFileRefused(Reason::Unreadable, messages::kUtf8File + messages::lineSuffix(line), line);
}

bool LoanFileReader::next(LoanRow& row) {
    std::string_view line;
    while (nextLine(line)) {
        // A line of only spaces and tabs counts as blank and is refused, not skipped.
        if (isBlank(line))
            refuse(Reason::BlankLine, std::string(messages::kRestoreError) + messages::kBlankLine);
        int type = 0;
        try {
            type = recordType(line);
        } catch (const RecordTypeError&) {
            refuse(Reason::Unreadable, messages::kBadRecordType);
        }
        // A record type other than detail, header and trailer matches none of the three tests and
        // is passed over.
        if (type == DetailRecord::kTypeNumber) {
            readDetail(line, row.record);
            row.line = source_.lineNumber();
            return true;
        }
        if (type == HeaderRecord::kTypeNumber) {
            // Only the first header is kept; later headers are still checked against the employer
            // but not stored.
            if (!header_) header_ = HeaderRecord::parse(line);
            if (employer_ && HeaderRecord::parse(line).erNum != *employer_)
                refuse(Reason::OtherEmployer, messages::kOtherEmployerHeader);
        }
        if (type == TrailerRecord::kTypeNumber && rules_.trailer != TrailerRule::Skipped) readTrailer(line);
    }
    checkEnd();
    return false;
}

void LoanFileReader::readDetail(std::string_view line, DetailRecord& r) {
    // trailer_ is set only when trailers are read, so under TrailerRule::Skipped a detail after a
    // trailer is not refused.
    if (trailer_) refuse(Reason::Unreadable, messages::kTrailerMismatch);
    // A detail must be followed by a line end; for example, a last detail with no newline after it
    // is refused here.
    if (source_.lineUnended()) refuse(Reason::Unreadable, messages::kUnendedDetail);
    try {
        // Only a file this program wrote has its sign read; a billing file's amounts are read
        // unsigned.
        DetailRecord::parse(
            line, r,
            rules_.kind == FileKind::Written ? DetailRecord::Sign::Read : DetailRecord::Sign::Unread);
    } catch (const AmountsNotNumeric&) {
        refuse(Reason::InvalidAmounts, messages::kInvalidCharacter);
    } catch (const AmountsCut&) {
        refuse(Reason::Unreadable, messages::kAmountsCut);
    } catch (const LoanDateError&) {
        refuse(Reason::Unreadable, messages::kBadLoanDate);
    } catch (const ControlCharacter& e) {
        refuse(Reason::Unreadable, controlCharacterMessage(e));
    }
    // validate() names the first value that does not fit, and any name refuses the line.
    if (r.validate()) refuse(Reason::InvalidAmounts, messages::kInvalidCharacter);
    // Totals grow only after every check has passed, so they always match the rows handed out.
    ++count_;
    penalty_ += r.penaltyamount;
    amountPaid_ += r.amountpaid;
}

void LoanFileReader::readTrailer(std::string_view line) {
    // A second trailer is refused with the same message as a trailer that does not agree.
    if (trailer_) refuse(Reason::Unreadable, messages::kTrailerMismatch);
    try {
        trailer_ = TrailerRecord::parse(line);
    } catch (const FieldError&) {
        refuse(Reason::Unreadable, messages::kTrailerMismatch);
    }
    if (trailer_->validate()) refuse(Reason::Unreadable, messages::kTrailerMismatch);
    trailerLine_ = source_.lineNumber();
}

void LoanFileReader::checkEnd() {
    refuseIfUtf8();
    if (const long stray = source_.strayAfterEnd(); stray != 0)
        throw LoanFileRefused(Reason::Unreadable, messages::kStrayAfterEnd + messages::lineSuffix(stray),
                              stray);
    // Under Skipped and Reported, whether the trailer agrees is left to the caller, for example
    // through LoanFile::trailerAgrees.
    if (rules_.trailer != TrailerRule::Required) return;
    if (!trailer_) throw LoanFileRefused(Reason::Unreadable, messages::kNoTrailer, 0);
    if (!trailerAgrees())
        throw LoanFileRefused(Reason::Unreadable,
                              messages::kTrailerMismatch + messages::lineSuffix(trailerLine_), trailerLine_);
}

bool LoanFileReader::trailerAgrees() const {
    return trailer_ && trailer_->count == count_ && trailer_->totalPenalty == penalty_ &&
           trailer_->totalPaid == amountPaid_;
}

bool LoanFile::trailerAgrees() const {
    // The same test as the reader's, but counting the rows held instead of a running count.
    return trailer && trailer->count == static_cast<std::int64_t>(rows.size()) &&
           trailer->totalPenalty == penalty && trailer->totalPaid == amountPaid;
}

LoanFile readLoanFile(const fs::path& file, const ReadRules& rules) {
    LoanFileReader reader(file, rules);
    LoanFile out;
    out.path = file;
    out.kind = rules.kind;
    // One row is reused for every read; push_back stores a copy of it each time.
    LoanRow row;
    while (reader.next(row)) out.rows.push_back(row);
    // Read after the loop has ended, once checkEnd has passed, so the header, totals and trailer
    // are final.
    out.header = reader.header();
    out.penalty = reader.penalty();
    out.amountPaid = reader.amountPaid();
    out.trailer = reader.trailer();
    out.trailerLine = reader.trailerLine();
    return out;
}

LoanFile readLoanFileAsTheProgramDoes(const fs::path& file) {
    // Every file is held to one employer, as Copy Billing holds it: the writer writes one header.
    try {
        // Any refusal under the writer's rules, not only a disagreeing trailer, sends the file to
        // the billing reading, whose own refusal is then the one thrown.
        return readLoanFile(file, {FileKind::Written, TrailerRule::Required, EmployerRule::OfFirstLine, {}});
    } catch (const LoanFileRefused&) {
    }
    return readLoanFile(file, {FileKind::Billing, TrailerRule::Reported, EmployerRule::OfFirstLine, {}});
}

}  // namespace tav::records
