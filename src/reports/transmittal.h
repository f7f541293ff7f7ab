#pragma once

#include <cstdint>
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

// The Transmittal List option: records the submission on its first printing, offers a reprint
// afterwards, and shows the report. Database failures propagate to the menu, which shows them.
void printTransmittal(shell::Context& context);

}  // namespace tav::reports
