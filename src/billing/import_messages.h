#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "records/layout.h"

// What the billing import and the backup restore tell the clerk, in one place. A refusal of a
// line is followed by "\rLine N." (see lineSuffix); CR joins the lines of a message. The positions
// our own messages name come from the record layouts.
namespace tav::billing::messages {

inline constexpr const char* kEmployerMismatch =
    "Employer ID number from DISK is not equal to REGISTERED.\rCopy Billing is discontinued.";
inline constexpr const char* kOtherEmployerHeader =
    "Employer ID number of a later header is not equal to REGISTERED.\rCopy Billing is discontinued.";
inline constexpr const char* kInvalidCharacter =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount "
    "paid.";
inline const std::string kAmountsCut = "The line ends inside the amounts (" +
                                       records::positionsOf(records::detail::kAmounts) +
                                       ").\rPlease check loan amount, penalty amount and amount paid.";
inline const std::string kBadRecordType = "The record type (" + records::positionsOf(records::detail::kType) +
                                          ") is not two digits.\rThe line may be shifted.";
inline const std::string kBadLoanDate = "The loan date (" + records::positionsOf(records::detail::kLoanDate) +
                                        ") is not a date.\rPlease check the loan date (yymmdd).";
inline constexpr const char* kTrailerMismatch =
    "The trailer (record 99) does not agree with the detail lines.\rThe file may be cut short or pieced "
    "together.";
inline constexpr const char* kNoTrailer = "The file has no trailer (record 99).\rThe file may be cut short.";
inline constexpr const char* kStrayAfterEnd =
    "There is data after the end-of-file mark (Ctrl-Z).\rThe file may be pieced together.";
inline constexpr const char* kBlankLine = "The line is blank.";
// Followed by the field, e.g. "the surname (positions 13 to 27)".
inline constexpr const char* kControlCharacter = "There is a tab or another control character in ";
inline constexpr const char* kControlCharacterEnd = ".\rPlease check the names and codes of the line.";
inline constexpr const char* kUnendedDetail =
    "The last line is a detail line without its line end.\rThe file may be cut short.";
inline constexpr const char* kUtf8File =
    "The file is not a Windows-1252 file: it is UTF-8 text, whose letters of more than one byte shift "
    "the positions.\rPlease save it as Windows-1252 (ANSI) and choose it again.";
inline constexpr const char* kEmpty = " is empty.";
inline constexpr const char* kNotAFile =
    " is not a file that can be read (it is a folder, a device or a pipe).";
inline constexpr const char* kRestoreError = "Error in restoration... ";
inline constexpr const char* kNoKeptTable = " is not a kept copy of the loan table.";
inline constexpr const char* kNoFile = "You have not selected a file to restore.";

// "Copy Billing Records Done.": the chooser's title for the mode, then " Done.".
inline std::string done(const std::string& title) { return title + " Done."; }

// Asked before a table that holds rows is replaced.
inline std::string replaceQuestion(std::int64_t rowsNow, long rowsInFile, const std::string& fileName,
                                   const std::filesystem::path& keptIn) {
    return "The loan table holds " + std::to_string(rowsNow) + " rows now.\rThe file " + fileName +
           " holds " + std::to_string(rowsInFile) + " rows.\rThe present table will be kept in " +
           keptIn.string() + ".\rReplace the loan table with the file?";
}

}  // namespace tav::billing::messages
