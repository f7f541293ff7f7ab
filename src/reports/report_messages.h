#pragma once

#include <cstdint>
#include <string>

#include "text/money.h"

// What the two reports tell the clerk, in one place; the command line says the same in the same
// words. CR joins the lines of a message.
namespace tav::reports::messages {

// The Employee File listing.
inline constexpr const char* kNothingToPrint = "There is nothing to print, \rthe dabase is empty.)";
// Followed by CR and the reason.
inline constexpr const char* kPrintError = "Error printing employee details.";
inline constexpr const char* kPrintErrorTitle = "Employee Details Report";

// The Transmittal List.
inline constexpr const char* kReprint =
    "Transmittal for report for this SBR/TR number has already beenprinted.  Would you like to reprint?";
inline constexpr const char* kReprintTitle = "Transmittal Report";
inline constexpr const char* kNotReadBack = "The Transmittal List was recorded but cannot be read back.";
// The command line's reprint, which asks nothing.
inline constexpr const char* kReprinted =
    "Transmittal for report for this SBR/TR number has already been printed: the stored values are "
    "printed again.";

// "1 record and 12.50", "4 records and 3,234.70".
inline std::string recordsAndAmount(std::int64_t count, text::Money amount) {
    return std::to_string(count) + (count == 1 ? " record and " : " records and ") +
           text::formatMoney(amount, "#,##0.00");
}

// Said before a reprint when the diskette file of the recorded name holds other figures than the
// Transmittal printed; CR ends it.
inline std::string fileDiffers(const std::string& fileName, std::int64_t fileCount, text::Money fileTotal,
                               std::int64_t count, text::Money total) {
    return "The diskette file " + fileName + " holds " + recordsAndAmount(fileCount, fileTotal) +
           ", not the " + recordsAndAmount(count, total) + " of this Transmittal.\r";
}

}  // namespace tav::reports::messages
