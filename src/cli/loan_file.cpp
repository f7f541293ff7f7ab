#include "cli/loan_file.h"

#include <string_view>

#include "billing/import_messages.h"
#include "platform/line_reader.h"
#include "records/fixed_width.h"

namespace tav::cli {

namespace {

namespace messages = billing::messages;

constexpr int kHeaderType = 0;
constexpr int kDetailType = 10;
constexpr int kTrailerType = 99;
constexpr const char* kOtherHeader =
    "Employer ID number of a later header is not equal to the first.\rThe file may be pieced together.";

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

[[noreturn]] void refuse(const std::string& message, long line) {
    throw FileRefused(message + "\rLine " + std::to_string(line) + ".", line);
}

}  // namespace

bool LoanFile::trailerAgrees() const {
    return trailer && trailer->count == static_cast<std::int64_t>(rows.size()) &&
           trailer->totalPenalty == penalty && trailer->totalPaid == amountPaid;
}

LoanFile readLoanFile(const std::filesystem::path& file) {
    LoanFile out;
    out.path = file;
    platform::LineReader reader(file);
    std::string_view line;
    while (reader.next(line)) {
        const long n = reader.lineNumber();
        if (isBlank(line)) refuse(messages::kBlankLine, n);
        int type = 0;
        try {
            type = records::recordType(line);
        } catch (const records::RecordTypeError&) {
            refuse(messages::kBadRecordType, n);
        }
        if (type == kDetailType) {
            if (out.trailer) refuse(messages::kTrailerMismatch, n);
            LoanFile::Row row{n, {}};
            try {
                // Files this program writes sign a negative amount paid at 72; the agency's leave it blank.
                records::DetailRecord::parse(line, row.record, records::DetailRecord::Sign::Read);
            } catch (const records::AmountsNotNumeric&) {
                refuse(messages::kInvalidCharacter, n);
            } catch (const records::AmountsCut&) {
                refuse(messages::kAmountsCut, n);
            } catch (const records::LoanDateError&) {
                refuse(messages::kBadLoanDate, n);
            }
            if (row.record.validate()) refuse(messages::kInvalidCharacter, n);
            out.penalty += row.record.penaltyamount;
            out.amountPaid += row.record.amountpaid;
            out.rows.push_back(std::move(row));
        } else if (type == kHeaderType) {
            records::HeaderRecord header = records::HeaderRecord::parse(line);
            if (!out.header)
                out.header = std::move(header);
            else if (header.erNum != out.header->erNum)
                refuse(kOtherHeader, n);
        } else if (type == kTrailerType) {
            if (out.trailer) refuse(messages::kTrailerMismatch, n);
            try {
                out.trailer = records::TrailerRecord::parse(line);
            } catch (const records::FieldError&) {
                refuse(messages::kTrailerMismatch, n);
            }
            out.trailerLine = n;
        }
    }
    if (reader.failed()) throw std::runtime_error("Cannot read " + file.string());
    if (const long stray = reader.strayAfterEnd(); stray != 0) refuse(messages::kStrayAfterEnd, stray);
    return out;
}

}  // namespace tav::cli
