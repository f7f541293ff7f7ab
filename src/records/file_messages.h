#pragma once

#include <string>

#include "records/layout.h"

// What the clerk is told when a billing file, a backup or a diskette file cannot be read as it
// stands, in one place: Copy Billing, Restore Backup and the command line all read files through
// records::LoanFileReader. A refusal of a line is followed by "\rLine N."; CR joins the lines of a
// message. The positions our own messages name come from the record layouts.
namespace tav::records::messages {

inline constexpr const char* kEmployerMismatch =
    "Employer ID number from DISK is not equal to REGISTERED.\rCopy Billing is discontinued.";
inline constexpr const char* kOtherEmployerHeader =
    "Employer ID number of a later header is not equal to REGISTERED.\rCopy Billing is discontinued.";
inline constexpr const char* kInvalidCharacter =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount "
    "paid.";
inline const std::string kAmountsCut = "The line ends inside the amounts (" + positionsOf(detail::kAmounts) +
                                       ").\rPlease check loan amount, penalty amount and amount paid.";
inline const std::string kBadRecordType =
    "The record type (" + positionsOf(detail::kType) + ") is not two digits.\rThe line may be shifted.";
inline const std::string kBadLoanDate = "The loan date (" + positionsOf(detail::kLoanDate) +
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
inline constexpr const char* kUtf8BomFile =
    "The file is not a Windows-1252 file: it is UTF-8 text (it begins with a byte-order mark).\rPlease "
    "save it as Windows-1252 (ANSI) and choose it again.";
inline constexpr const char* kUtf16File =
    "The file is not a Windows-1252 file: it is UTF-16 text, two bytes to each letter.\rPlease save it as "
    "Windows-1252 (ANSI) and choose it again.";
// Followed by the limit.
inline constexpr const char* kLineTooLong = "The line is longer than any record can be (more than ";
inline constexpr const char* kLineTooLongEnd = " bytes).\rThe file may not be a billing file or a backup.";
inline constexpr const char* kChangedWhileRead =
    "The file changed while it was read (written to, cut short or replaced).\rNothing was changed. "
    "Please choose it again once it is complete.";
inline constexpr const char* kEmpty = " is empty.";
inline constexpr const char* kNotAFile =
    " is not a file that can be read (it is a folder, a device or a pipe).";
inline constexpr const char* kRestoreError = "Error in restoration... ";

// "\rLine N.", which follows the refusal of line N.
inline std::string lineSuffix(long line) { return "\rLine " + std::to_string(line) + "."; }

}  // namespace tav::records::messages
