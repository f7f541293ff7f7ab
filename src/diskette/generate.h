#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diskette/copy_to_diskette.h"
#include "diskette/disk_writer.h"
#include "platform/folders.h"
#include "store/database.h"
#include "store/history.h"
#include "store/totals.h"

namespace tav::diskette {

// What a generation needs once the receipt agrees: the employer values of the run, the month, the
// diskette file's name as the run holds it, and where the files go.
struct GenerationJob {
    std::string erNum;         // employerNumber
    std::string erName;        // employerNameText
    std::string applicMonth;   // MMYYYY
    std::string diskFileName;  // completed here for the month (completeDiskFileName)
    platform::Folders folders;
    // The work folder (folderPath): it takes a copy too unless it is the program folder or the
    // diskette folder, which the copy onto the diskette serves.
    std::filesystem::path workFolder;
    store::Actor who;  // recorded in the history with the file written
};

// What a generation did.
struct Generation {
    store::LoanTotals totals;  // the control totals as they stood before the file was written
    std::string diskFileName;  // completed: the run keeps it
    std::string fileName;      // in the program folder, BACKUP and the work folder ("ACME0506.txt")
    std::string disketteName;  // on the diskette, with the upper-case extension ("ACME0506.TXT")
    DisketteResult written;    // the file and its program-side copies
    DisketteCopy floppy;       // the copy onto the diskette; made only when the file was written

    bool isWritten() const { return written.kind == DisketteResult::Kind::Written; }
    // Not written: the whole text that says why.
    std::string refusal() const;
    // Written: one text for each program-side copy that failed.
    std::vector<std::string> copyFailures() const;
};

// Generation of the diskette file: the control totals, the file's name completed for the month,
// the file with its program-folder, BACKUP and work-folder copies, then the copy onto the
// diskette. A file written is recorded in the history; a failure to record it is reported
// among the copy failures. The screen and the command line show what it returns. Never throws.
Generation generateDiskette(store::Database& db, const GenerationJob& job);

}  // namespace tav::diskette
