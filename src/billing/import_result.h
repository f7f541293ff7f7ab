#pragma once

#include <string>

namespace tav::billing {

// What an import did: the rows it stored, or why it stored nothing.
struct ImportResult {
    enum class Kind {
        Done,              // the table holds the file's detail lines
        EmptyFile,         // Copy Billing: the file has no first line
        NotAFile,          // the name is a folder, a FIFO or a device
        EmployerMismatch,  // Copy Billing: a header names another employer
        InvalidAmounts,    // a detail line's amounts are not all digits
        Refused,           // a line, or the file as a whole, cannot be read exactly
        Failed,            // the file or the database failed; `message` says how
        Declined,          // the clerk chose to keep the table the file would have replaced
    };
    Kind kind = Kind::Failed;
    long rows = 0;
    std::string message;  // the text to show the clerk, exactly
    long line = 0;        // the line refused, counting from 1; 0 when no one line is at fault
};

}  // namespace tav::billing
