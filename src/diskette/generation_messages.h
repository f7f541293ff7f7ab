#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/captions.h"

// What the receipt screen and the generation tell the clerk, in one place; the command line says
// the same in the same words. CR joins the lines of a message.
namespace tav::diskette::messages {

// The receipt.
inline constexpr const char* kFutureDate = "SBR Date should not be greater than current date.";
inline constexpr const char* kInvalidDate = "Invalid date";
inline constexpr const char* kNotMmddyyyy = "Invalid date, please enter date in (mmddyyyy) format.";
inline constexpr const char* kTooShort = "Please enter date in (mmddyyyy) format.";
inline constexpr const char* kNoSuchDate = shell::captions::kInvalidDate;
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
inline constexpr const char* kHistoryNotRecorded =
    "The file was written, but the change history could not record it: ";

// The writer's refusal of a value that does not fit: kNotGenerated, then "The " and the field
// (with " of " and the member for a detail record), then kDoesNotFit.
inline constexpr const char* kNotGenerated = "TAV Diskette not generated.\r";
inline constexpr const char* kDoesNotFit =
    " does not fit the diskette file: it is too large, or below zero where the file has no sign.";

// The check before the receipt: what the writer would refuse and what the clerk should look at.
inline constexpr const char* kCheckCaption = "Check Before the Receipt";
inline constexpr const char* kCheckTitle = "CHECK BEFORE THE RECEIPT";
inline constexpr const char* kRefused = "Refused";
inline constexpr const char* kWarning = "Warning";
inline constexpr const char* kTooLarge = "too large for its positions in the file";
inline constexpr const char* kBelowZero = "below zero, and the file has no sign for it";
inline constexpr const char* kNotInHeader = "not as the header of the file holds it";
inline constexpr const char* kNotTenDigits = "not ten digits";
inline constexpr const char* kLoanDateAhead = "after today";
inline constexpr const char* kSameTypeAgain = "the member has another loan of this type";
inline constexpr const char* kTotalsRow = "(the totals)";
inline constexpr const char* kHeaderRow = "(the header)";
inline constexpr const char* kCheckError = "Error in checking the loan table";
inline std::string wrongCheckDigit(int expected) {
    return "wrong check digit: it should be " + std::to_string(expected);
}
// The line over the check's list: what the month comes to.
inline std::string checkVerdict(std::size_t refusals, std::size_t warnings) {
    const auto count = [](std::size_t n, const char* one) {
        return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
    };
    if (refusals > 0)
        return "The diskette file cannot be written: " + count(refusals, "value") + " would be refused, " +
               count(warnings, "warning") + ". Mend them in File Update, then generate again.";
    if (warnings > 0)
        return "Nothing would be refused; " + count(warnings, "warning") + " to look at before the receipt.";
    return "Nothing would be refused, and there is nothing to look at.";
}

// The copy onto the diskette.
inline std::string copyErrorTitle(int error) { return "Error " + std::to_string(error) + " in Copying file"; }
inline std::string programFolderNotFound(const std::filesystem::path& folder) {
    return "The program folder " + folder.string() + " was not found.";
}

// The file's name, then each folder that holds it, one to a line: the program folder, then each
// folder that took a copy (BACKUP, the work folder).
inline std::string wherePlaced(const std::string& fileName, const std::filesystem::path& programFolder,
                               const std::vector<std::filesystem::path>& copiedTo) {
    std::string text = "File: " + fileName + "\rProgram folder: " + programFolder.string();
    for (const std::filesystem::path& folder : copiedTo) {
        std::string shown = folder.string();
        while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        text += (folder == programFolder / "BACKUP" ? "\rBACKUP: " : "\rWork folder: ") + shown;
    }
    return text;
}

// Every copy made, the diskette's too.
inline std::string generatedWith(const std::string& placed, const std::filesystem::path& disketteFolder) {
    return std::string(kGenerated) + "\r" + placed + "\rDiskette: " + disketteFolder.string();
}

// The file written but not copied onto the diskette, for `reason`; the chooser follows.
inline std::string notCopiedToDiskette(const std::string& placed, const std::filesystem::path& disketteFolder,
                                       const std::string& reason) {
    return "The TAV Diskette file was written, but not copied to the diskette.\r" + placed +
           "\rNot copied to the diskette (" + disketteFolder.string() + "): " + reason +
           "\rChoose a folder to copy it to, or Cancel.";
}

// "Error in Generation of TAV Diskette" over the reason.
inline std::string errorIn(const std::string& description) {
    return "Error in Generation of TAV Diskette\r" + description;
}

}  // namespace tav::diskette::messages
