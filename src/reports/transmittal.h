#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/report.h"
#include "text/dates.h"
#include "text/money.h"

namespace tav::store {
class Database;
struct Session;
}  // namespace tav::store
namespace tav::shell {
struct Context;
}

namespace tav::reports {

// A submission recorded in transreptbl: one per employer, applicable month and SBR/TR number.
struct TransmittalRow {
    std::string eridnum;    // trimmed
    std::string applicmon;  // MMYYYY, trimmed
    std::string sbrno;      // trimmed, upper case
    std::string filname;    // the diskette file's name with ".txt", trimmed, upper case
    std::int64_t totrec = 0;
    text::Money totamtpd;
    std::string datepd;  // mm/dd/yyyy
    std::int64_t prinstat = 1;

    friend bool operator==(const TransmittalRow&, const TransmittalRow&) = default;
};

// The row the entries of this run would record: the employer number, month and SBR/TR number
// that find it, and the entries of the receipt screen. An empty number of records is the
// loan table's count `loanCount`; an empty amount is 0; an empty date is `today`. Throws
// std::invalid_argument for a number of records or an amount that is not a number.
TransmittalRow transmittalEntries(const store::Session& session, std::int64_t loanCount,
                                  const text::Date& today);

// The run's entries as the Transmittal List records them: first the employer's address lines in
// title case and the diskette file's name completed for the month, which the session keeps as the
// cover sheet shows them; then transmittalEntries with the control count (totEECount).
TransmittalRow prepareTransmittal(store::Session& session, const text::Date& today);

// What the Transmittal List of `entries` shows before anything is recorded.
struct TransmittalList {
    TransmittalRow row;     // the cover sheet: the recorded values for a reprint, the entries otherwise
    bool recorded = false;  // a row with the entries' key is recorded, printed or not
    bool reprint = false;   // ... and was printed: the stored values are shown again
    // Recorded: the text that says the diskette file of the recorded name now holds other figures
    // (messages::fileDiffers); empty when it holds the same, or is missing.
    std::string differs;
};
TransmittalList transmittalList(store::Database& db, const std::filesystem::path& programFolder,
                                const TransmittalRow& entries);

// Sends the Transmittal List out with `output` (which prints or writes the cover sheet and says
// whether it went out) and records it in the same transaction: a first printing is inserted, a
// row recorded but never printed is completed with the entries, a reprint records nothing. When
// `output` throws or returns false, nothing is recorded. Returns what `output` returned; throws
// store::DbError, or std::runtime_error(messages::kNotReadBack) when the row cannot be read back.
bool recordTransmittal(store::Database& db, const TransmittalRow& entries,
                       const std::function<bool()>& output);

// The recorded row with the key of `entries` (employer number, month, SBR/TR number), if any.
std::optional<TransmittalRow> findTransmittal(store::Database& db, const TransmittalRow& entries);

void insertTransmittal(store::Database& db, const TransmittalRow& row);

// A row recorded without being printed (prinstat 0) takes the entries and becomes printed.
void completeTransmittal(store::Database& db, const TransmittalRow& entries);

// "12 main   street" -> "12 Main Street", left-justified in 30 characters. Every word gets a blank
// before it, so a one-word line keeps a leading blank (" Manila"), which printing trims.
std::string titleCaseAddress(std::string_view line);

// diskFileName completed for the Transmittal List: "ABCD" and month 062005 -> "ABCD0506.txt",
// "ABCD0506" -> "ABCD0506.txt"; one that has its extension already stays as it is.
std::string transmittalFileName(std::string_view diskFileName, std::string_view applicMonth);

// The Transmittal List's report: the employer block as title, the row in the form.
forms::ReportDocument transmittalReport(std::string title, const TransmittalRow& row);

// The employer block: name (30 characters), the two address lines and the telephone number.
std::string transmittalTitle(const store::Session& session);

// The Transmittal List option: offers a reprint of a recorded submission, and shows the report,
// which records the submission when it is first printed or exported. Database failures propagate
// to the menu, which shows them.
void printTransmittal(shell::Context& context);

}  // namespace tav::reports
