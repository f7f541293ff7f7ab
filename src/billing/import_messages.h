#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "records/file_messages.h"

// What the billing import and the backup restore tell the clerk. The refusals of a file that
// cannot be read stand in records/file_messages.h, beside the reader that gives them; they are
// named here too, as the import's own. CR joins the lines of a message.
namespace tav::billing::messages {

using records::messages::kAmountsCut;
using records::messages::kBadLoanDate;
using records::messages::kBadRecordType;
using records::messages::kBlankLine;
using records::messages::kControlCharacter;
using records::messages::kControlCharacterEnd;
using records::messages::kEmployerMismatch;
using records::messages::kEmpty;
using records::messages::kInvalidCharacter;
using records::messages::kNotAFile;
using records::messages::kNoTrailer;
using records::messages::kOtherEmployerHeader;
using records::messages::kRestoreError;
using records::messages::kStrayAfterEnd;
using records::messages::kTrailerMismatch;
using records::messages::kUnendedDetail;
using records::messages::kUtf8File;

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

// After the copy's path, then the row and the column.
inline constexpr const char* kStrangeKeptValue = " holds a value the loan table never holds, in row ";

}  // namespace tav::billing::messages
