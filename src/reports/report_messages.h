#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "shell/captions.h"
#include "store/history.h"
#include "text/money.h"

// What the two reports tell the clerk, in one place; the command line says the same in the same
// words. CR joins the lines of a message.
namespace tav::reports::messages {

// The owner line of the reports, followed by the employer number.
inline constexpr const char* kEmployerNo = "EMPLOYER NO : ";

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

// The Change History.
inline constexpr const char* kHistoryCaption = shell::captions::kChangeHistory;
inline constexpr const char* kHistoryTitle = "CHANGE HISTORY";
inline constexpr const char* kNoChanges = "No change is recorded for this month.";
inline constexpr const char* kHistoryError = "Error reading the change history.";
inline constexpr const char* kChangeCount = "TOTAL NO. OF CHANGES = ";

// Changes Since Last File.
inline constexpr const char* kChangesCaption = "Changes Since Last File";
inline constexpr const char* kChangesTitle = "CHANGES SINCE LAST FILE";
inline constexpr const char* kChangesError = "Error comparing the loan table with the file.";
inline constexpr const char* kNoFileInBackup =
    "There is no diskette file in BACKUP.\rChoose the file to compare with.";
inline constexpr const char* kNewMember = "New member";
inline constexpr const char* kNewLoan = "New loan";
inline constexpr const char* kGoneMember = "Gone member";
inline constexpr const char* kGoneLoan = "Gone loan";
inline constexpr const char* kChanged = "Changed";
inline std::string compareWithNewest(const std::string& fileName) {
    return "Compare the loan table with " + fileName +
           ", the newest diskette file in BACKUP?\r"
           "No chooses another file.";
}
inline std::string sameLoans(const std::string& fileName) {
    return "The loan table holds the same loans as " + fileName + ".";
}
// Over the list: the file and what was found.
inline std::string changesAgainst(const std::string& fileName, std::size_t added, std::size_t gone,
                                  std::size_t changed) {
    return "The loan table against " + fileName + ": " + std::to_string(added) + " new, " +
           std::to_string(gone) + " gone, " + std::to_string(changed) + " changed";
}

// The history's words for what was done and to which field.
inline const char* actionLabel(store::ChangeKind kind) {
    switch (kind) {
        case store::ChangeKind::Added:
            return "Added";
        case store::ChangeKind::Updated:
            return "Updated";
        case store::ChangeKind::Deleted:
            return "Deleted";
        case store::ChangeKind::Imported:
            return "Imported";
        case store::ChangeKind::Restored:
            return "Restored";
        case store::ChangeKind::Generated:
            return "Generated";
    }
    return "";
}

// The captions File Update gives these fields; the table's own fields are the file, its rows and
// its grand total. A field of no caption shows as it is stored.
inline std::string fieldLabel(std::string_view field) {
    static constexpr std::pair<std::string_view, const char*> kLabels[] = {
        {"surname", "Surname"},
        {"givenname", "Given Name"},
        {"midinit", "Middle Initial"},
        {"loanamount", "Loan Amount"},
        {"penaltyamount", "Penalty Amount"},
        {"amountpaid", "Amount Paid"},
        {"remarks", "Remarks"},
        {"dateremark", "Remark Date"},
        {"file", "File"},
        {"rows", "Rows"},
        {"total", "Total"},
    };
    for (const auto& [name, label] : kLabels)
        if (name == field) return label;
    return std::string(field);
}

}  // namespace tav::reports::messages
