#include "cli/loan_file.h"

#include <string_view>

#include "billing/import_messages.h"
#include "billing/loan_lines.h"
#include "platform/line_reader.h"
#include "records/fixed_width.h"

namespace tav::cli {

namespace {

namespace messages = billing::messages;

constexpr int kHeaderType = 0;
constexpr int kDetailType = 10;
constexpr int kTrailerType = 99;

[[noreturn]] void refuse(const std::string& message, long line) {
    throw FileRefused(message + "\rLine " + std::to_string(line) + ".", line);
}

// The first pass: the import's own reader, as Copy Billing reads the file for the employer its
// first line names, so every line is refused exactly as an import would refuse it.
void readAsTheImportDoes(const std::filesystem::path& file) {
    std::string first;
    {
        platform::LineReader reader(file);
        reader.next(first);
    }
    try {
        billing::LoanLines lines(file, store::ChooserMode::CopyBilling,
                                 records::HeaderRecord::parse(first).erNum);
        records::DetailRecord r;
        while (lines.next(r)) {
        }
    } catch (const billing::Refusal& refusal) {
        throw FileRefused(refusal.result.message, refusal.result.line);
    }
}

}  // namespace

bool LoanFile::trailerAgrees() const {
    return trailer && trailer->count == static_cast<std::int64_t>(rows.size()) &&
           trailer->totalPenalty == penalty && trailer->totalPaid == amountPaid;
}

LoanFile readLoanFile(const std::filesystem::path& file) {
    try {
        readAsTheImportDoes(file);
    } catch (const platform::NotARegularFile&) {
        throw FileRefused(file.string() + messages::kNotAFile, 0);
    }
    // The second pass keeps what a person is shown: the header, the rows with the sign a
    // generated file writes at 72, and the trailer, which only a restore reads.
    LoanFile out;
    out.path = file;
    platform::LineReader reader(file);
    std::string_view line;
    while (reader.next(line)) {
        const long n = reader.lineNumber();
        const int type = records::recordType(line);
        if (type == kDetailType) {
            if (out.trailer) refuse(messages::kTrailerMismatch, n);
            LoanFile::Row row{n, records::DetailRecord::parse(line, records::DetailRecord::Sign::Read)};
            if (row.record.validate()) refuse(messages::kInvalidCharacter, n);
            out.penalty += row.record.penaltyamount;
            out.amountPaid += row.record.amountpaid;
            out.rows.push_back(std::move(row));
        } else if (type == kHeaderType && !out.header) {
            out.header = records::HeaderRecord::parse(line);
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
    return out;
}

}  // namespace tav::cli
