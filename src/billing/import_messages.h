#pragma once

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
// After the copy's path, then the row and the column.
inline constexpr const char* kStrangeKeptValue = " holds a value the loan table never holds, in row ";

}  // namespace tav::billing::messages
