#pragma once

#include <string>

// What the receipt screen and the generation tell the clerk, in one place; the command line says
// the same in the same words. CR joins the lines of a message.
namespace tav::diskette::messages {

// The receipt.
inline constexpr const char* kFutureDate = "SBR Date should not be greater than current date.";
inline constexpr const char* kInvalidDate = "Invalid date";
inline constexpr const char* kNotEqual = "SBR Amount not equal to the input.\rTAV Diskette not generated.";

// The figures under kNotEqual, so the clerk sees by how much and which side to look at. The
// amounts come formatted; `difference` is empty when the amount entered is not a number.
inline std::string amountsDiffer(const std::string& rowsTotal, const std::string& entered,
                                 const std::string& difference, int enteredVersusRows) {
    std::string line = "The rows total " + rowsTotal + "; the amount entered is " + entered;
    if (difference.empty()) return line + ", which is not a number.";
    if (enteredVersusRows == 0) return line + ", the same.";
    return line + ", " + difference + (enteredVersusRows < 0 ? " less" : " more") + " than the rows.";
}
inline std::string countsDiffer(const std::string& rows, const std::string& entered) {
    return "The table holds " + rows + " rows; the number of employees entered is " + entered + ".";
}
inline constexpr const char* kGrandTotalError = "Error in getting grandtotal";
inline constexpr const char* kInvalidSBRAmount = "Invalid SBR Amount.";
inline constexpr const char* kInvalidReconAmount = "Invalid Reconciling Amount.";
inline constexpr const char* kReceiptStale =
    "The loan rows have changed since the receipt agreed.\rPlease enter the receipt again.";

// The generation.
inline constexpr const char* kGenerated = "TAV Diskette has been generated.";
inline constexpr const char* kNoRecords = "Database has no records (empty).";

// "Error in Generation of TAV Diskette" over the reason.
inline std::string errorIn(const std::string& description) {
    return "Error in Generation of TAV Diskette\r" + description;
}

}  // namespace tav::diskette::messages
