#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "billing/import_result.h"
#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "records/trailer_record.h"
#include "store/session.h"

namespace tav::billing {

// Thrown with the result to report when a loan file cannot be read exactly.
struct Refusal {
    ImportResult result;
};

// Reads a billing file or a backup once, from one open of the file, and hands out its detail
// records; the first line that cannot be read exactly, or a file that does not hold together,
// is refused with the message for it.
class LoanLines {
  public:
    // Opens the file (NotARegularFile for a FIFO, device or folder; std::runtime_error when it
    // cannot be opened). In Copy Billing mode reads the first line at once and refuses an empty
    // file or another employer's number, so nothing need be touched for those.
    LoanLines(const std::filesystem::path& file, store::ChooserMode mode,
              const std::optional<std::string>& registeredEr);

    // The next detail record into `r`; false at the end, once the end checks have passed.
    // Throws Refusal, or std::runtime_error when the file cannot be read.
    bool next(records::DetailRecord& r);

  private:
    bool nextLine(std::string_view& line);
    [[noreturn]] void refuse(ImportResult::Kind kind, const std::string& message);
    void refuseUtf8IfWholeFileIs();
    void tally(const records::DetailRecord& r);
    void checkTrailer(std::string_view line);
    void checkEnd();

    std::filesystem::path file_;
    platform::LineReader reader_;
    store::ChooserMode mode_;
    std::optional<std::string> registeredEr_;
    std::optional<std::string_view> first_;  // read for the employer check, handed out first

    // A file saved as UTF-8 reads as Windows-1252 with every position after a letter of two
    // bytes shifted: the first line holding such a letter, and whether any byte is not UTF-8.
    long utf8Line_ = 0;
    bool notUtf8_ = false;

    // Restore Backup: what the detail lines add up to, and the trailer that must agree.
    std::int64_t count_ = 0;
    std::int64_t penaltyCents_ = 0;
    std::int64_t paidCents_ = 0;
    std::optional<records::TrailerRecord> trailer_;
    long trailerLine_ = 0;
};

}  // namespace tav::billing
