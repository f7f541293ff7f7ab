/*
 * LoanLines reads one billing file or backup through a single LineReader and hands its detail
 * records out one at a time through next(), throwing a Refusal that carries the ImportResult for
 * the first line or total that does not hold. In Copy Billing mode the constructor reads the
 * header at once and parks it in first_, so nextLine() hands it back before reading on. While
 * lines pass, nextLine() notes whether the file reads as UTF-8, and refuse() and checkEnd() use
 * that to report a UTF-8 file in place of the fault its shifted positions seem to show. In Restore
 * Backup mode tally() sums the details, checkTrailer() keeps the one trailer, and checkEnd()
 * compares them once the reader is exhausted.
 */
#include "billing/loan_lines.h"

#include <stdexcept>

#include "billing/import_messages.h"
#include "records/header_record.h"
#include "records/layout.h"
#include "text/cp1252.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;
using store::ChooserMode;

namespace {

// Record types as returned by recordType; next() skips a line of any other type without a word.
constexpr int kHeaderType = 0;
constexpr int kDetailType = 10;
constexpr int kTrailerType = 99;

// An empty line is blank too, since it has no character that is not a space or tab.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Appended to a message after a \r, the break the other messages use; 42 gives "\rLine 42.".
std::string lineSuffix(long line) { return "\rLine " + std::to_string(line) + "."; }

// Names the layout field at e.pos when there is one; otherwise a plain "field" at e.pos, e.width.
std::string controlCharacterMessage(const records::ControlCharacter& e) {
    const records::Field* f = records::detail::fieldAt(e.pos);
    const records::Field at =
        f != nullptr ? *f : records::Field{"field", e.pos, e.width, records::FieldKind::Text};
    return messages::kControlCharacter + ("the " + std::string(at.name)) + " (" + records::positionsOf(at) +
           ")" + messages::kControlCharacterEnd;
}

}  // namespace

LoanLines::LoanLines(const fs::path& file, ChooserMode mode, const std::optional<std::string>& registeredEr)
    : file_(file), reader_(file), mode_(mode), registeredEr_(registeredEr) {
    if (mode_ != ChooserMode::CopyBilling) return;
    std::string_view line;
    if (!nextLine(line)) {
        // Runs before EmptyFile, so stray data after the end is reported in place of an empty
        // file.
        checkEnd();
        throw Refusal{{Kind::EmptyFile, 0, file_.string() + messages::kEmpty}};
    }
    if (records::HeaderRecord::parse(line).erNum != registeredEr_)
        throw Refusal{{Kind::EmployerMismatch, 0, messages::kEmployerMismatch}};
    // Kept so next() passes the header through the same checks as every later line.
    first_ = line;
}

bool LoanLines::nextLine(std::string_view& line) {
    // Handed out once; the reset lets the next call read from the file.
    if (first_) {
        line = *first_;
        first_.reset();
        return true;
    }
    if (!reader_.next(line)) {
        // A failed read is not a Refusal: it leaves as std::runtime_error.
        if (reader_.failed()) throw std::runtime_error("Cannot read " + file_.string());
        return false;
    }
    // A line end never falls inside a UTF-8 sequence, so line by line is the whole file.
    if (!notUtf8_) {
        const text::HighBytes high = text::classifyHighBytes(line);
        if (high == text::HighBytes::NotUtf8) notUtf8_ = true;
        if (high == text::HighBytes::Utf8 && utf8Line_ == 0) utf8Line_ = reader_.lineNumber();
    }
    return true;
}

// A line of a UTF-8 file is refused for what its shifted positions hold, which would send the
// clerk after the wrong fault: the rest of the file is read to tell.
void LoanLines::refuse(Kind kind, const std::string& message) {
    // Taken first, because refuseUtf8IfWholeFileIs() reads on and moves the reader's line number.
    const long line = reader_.lineNumber();
    refuseUtf8IfWholeFileIs();
    throw Refusal{{kind, 0, message + lineSuffix(line), line}};
}

void LoanLines::refuseUtf8IfWholeFileIs() {
    // Reads on until a non-UTF-8 byte or the end; only a file without any non-UTF-8 byte is
    // refused as UTF-8, at its first UTF-8 line.
    if (utf8Line_ == 0) return;
    std::string_view line;
    while (!notUtf8_ && nextLine(line)) {
    }
    if (notUtf8_) return;
    throw Refusal{{Kind::Refused, 0, messages::kUtf8File + lineSuffix(utf8Line_), utf8Line_}};
}

bool LoanLines::next(records::DetailRecord& r) {
    std::string_view line;
    while (nextLine(line)) {
        // Even an all-space line is refused: no record can be read from it.
        if (isBlank(line)) refuse(Kind::Failed, std::string(messages::kRestoreError) + messages::kBlankLine);
        int type = 0;
        try {
            type = records::recordType(line);
        } catch (const records::RecordTypeError&) {
            refuse(Kind::Refused, messages::kBadRecordType);
        }
        if (type == kDetailType) {
            if (trailer_) refuse(Kind::Refused, messages::kTrailerMismatch);
            // A detail line with no line end is refused, since it may have been cut short.
            if (reader_.lineUnended()) refuse(Kind::Refused, messages::kUnendedDetail);
            try {
                // The writer signs a negative amount paid at 72; a restore must bring it back as
                // written. The agency's billing files leave that position unread.
                records::DetailRecord::parse(line, r,
                                             mode_ == ChooserMode::RestoreBackup
                                                 ? records::DetailRecord::Sign::Read
                                                 : records::DetailRecord::Sign::Unread);
            } catch (const records::AmountsNotNumeric&) {
                refuse(Kind::InvalidAmounts, messages::kInvalidCharacter);
            } catch (const records::AmountsCut&) {
                refuse(Kind::Refused, messages::kAmountsCut);
            } catch (const records::LoanDateError&) {
                refuse(Kind::Refused, messages::kBadLoanDate);
            } catch (const records::ControlCharacter& e) {
                refuse(Kind::Refused, controlCharacterMessage(e));
            }
            // A true result from validate() counts as invalid amounts.
            if (r.validate()) refuse(Kind::InvalidAmounts, messages::kInvalidCharacter);
            tally(r);
            return true;
        }
        // Every later header must carry the registered employer too; in Restore Backup headers
        // pass unchecked.
        if (type == kHeaderType && mode_ == ChooserMode::CopyBilling &&
            records::HeaderRecord::parse(line).erNum != registeredEr_)
            refuse(Kind::EmployerMismatch, messages::kOtherEmployerHeader);
        if (type == kTrailerType && mode_ == ChooserMode::RestoreBackup) checkTrailer(line);
    }
    // The end checks run only once every line has been read, so the totals and the UTF-8 test see
    // the whole file.
    checkEnd();
    return false;
}

// A backup carries its own control totals; the amount paid is signed.
void LoanLines::tally(const records::DetailRecord& r) {
    if (mode_ != ChooserMode::RestoreBackup) return;
    ++count_;
    // Sums in cents: paid lines of 1000 and -250 give paidCents_ 750, which the trailer's total
    // paid must equal.
    penaltyCents_ += r.penaltyamount.cents();
    paidCents_ += r.amountpaid.cents();
}

void LoanLines::checkTrailer(std::string_view line) {
    // A second trailer is refused.
    if (trailer_) refuse(Kind::Refused, messages::kTrailerMismatch);
    try {
        trailer_ = records::TrailerRecord::parse(line);
    } catch (const records::FieldError&) {
        refuse(Kind::Refused, messages::kTrailerMismatch);
    }
    if (trailer_->validate()) refuse(Kind::Refused, messages::kTrailerMismatch);
    // Kept for the mismatch message that checkEnd() may give at the end.
    trailerLine_ = reader_.lineNumber();
}

void LoanLines::checkEnd() {
    refuseUtf8IfWholeFileIs();
    if (const long stray = reader_.strayAfterEnd(); stray != 0)
        throw Refusal{{Kind::Refused, 0, messages::kStrayAfterEnd + lineSuffix(stray), stray}};
    if (mode_ != ChooserMode::RestoreBackup) return;
    // A backup with no trailer is refused, even one with detail lines.
    if (!trailer_) throw Refusal{{Kind::Refused, 0, messages::kNoTrailer}};
    if (trailer_->count != count_ || trailer_->totalPenalty.cents() != penaltyCents_ ||
        trailer_->totalPaid.cents() != paidCents_)
        throw Refusal{
            {Kind::Refused, 0, messages::kTrailerMismatch + lineSuffix(trailerLine_), trailerLine_}};
}

}  // namespace tav::billing
