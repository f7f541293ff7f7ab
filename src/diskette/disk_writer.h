#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/detail_record.h"
#include "store/database.h"
#include "text/money.h"

namespace tav::diskette {

// The employer code: the first four characters of the trimmed name, blanks inside kept, filled
// with blanks to four, in upper case.
std::string employerFilePrefix(const std::string& name);

// diskFileName completed for the applicable month MMYYYY: a four-character code that is not a
// number gains the year and the month ("ABCD" -> "ABCD0506"); four digits (the year and month
// alone) gain the employer code in front ("0506" -> "ACME0506"); anything else stays.
std::string completeDiskFileName(const std::string& diskFileName, const std::string& applicMonth,
                                 const std::string& erName);

// The diskette file's name for a completed diskFileName: the name with ".txt", where an
// extension ".txt" already on it (in any case) is not doubled.
std::string disketteFileName(const std::string& diskFileName);

// Each loan row as the writer reads it, in the file's order (KOR number, then as stored): a null
// text empty, a null amount 0, a null remark one blank, amounts rounded to the cent as the control
// totals round them. Not yet carried (records::carried). Throws store::DbError.
void forEachRowAsWritten(store::Database& db, const std::function<void(const records::DetailRecord&)>& each);

// "SURNAME, GIVEN M" as the writer's messages name a member.
std::string memberName(const records::DetailRecord& r);

// What the writer needs: the employer values of the run, the month and where the file goes.
struct DisketteJob {
    std::string erNum;        // employerNumber
    std::string erName;       // employerNameText
    std::string applicMonth;  // MMYYYY
    std::string fileName;     // disketteFileName(...)
    std::filesystem::path programFolder;
    // The work folder (folderPath) when it is not the program folder: it gets a copy too.
    std::optional<std::filesystem::path> workFolder;
    // Off only in the benchmark: values that do not fit their positions are written as they
    // come out instead of refusing the file.
    bool refuseUnfit = true;
};

struct DisketteResult {
    enum class Kind {
        Written,  // the file is in the program folder; copyFailures lists copies not made
        Refused,  // a value does not fit the file: nothing written or replaced
        Failed,   // the database or the program folder failed: nothing written or replaced
    };
    Kind kind = Kind::Failed;
    std::int64_t rows = 0;  // detail records written
    text::Money totalPenalty;
    text::Money totalPaid;
    std::filesystem::path file;  // the program-folder file
    // Refused: the whole text to show. Failed: what went wrong.
    std::string message;
    // Written: for each copy (BACKUP, the work folder) that failed, what went wrong.
    std::vector<std::string> copyFailures;
    // Written: the folders that took a copy (BACKUP, the work folder), in that order.
    std::vector<std::filesystem::path> copiedTo;
};

// Writes the diskette file into the program folder: the header, one detail record per loan row
// in KOR-number order and the trailer with the count and the two totals (or the trailer of an
// empty file), CR LF after each. Then copies it into program folder/BACKUP (created when
// missing) and into the work folder. Every file is written to a temporary file and renamed, so
// an existing file is replaced whole or not at all. Never throws.
DisketteResult writeDisketteFile(store::Database& db, const DisketteJob& job);

}  // namespace tav::diskette
