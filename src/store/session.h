#pragma once

#include <cstdint>
#include <string>

#include "platform/folders.h"
#include "store/loan_rec.h"
#include "text/money.h"

namespace tav::store {

// What the source file chooser's OK does with the chosen file.
enum class ChooserMode { None, CopyBilling, RestoreBackup };

// The values that live for the whole run, in one object passed to every screen instead of
// globals. Each comment names who sets a value; anyone else only reads it.
struct Session {
    platform::Folders folders;  // fixed at start-up from the command line
    std::string userName;       // who logged in; the login screen, the command line's login

    bool validFlag = false;                       // validateField
    std::string programFolderPath;                // source file chooser, main menu, employer screen
    std::string folderPath;                       // setFolderPath; the chooser in Copy Billing mode
    std::string chosenFileName;                   // source file chooser
    ChooserMode chooserMode = ChooserMode::None;  // menus, import, chooser
    std::string applicMonth;                      // MMYYYY; applicable month prompt
    std::string diskFileName;  // "XXXXYYMM"; main menu, employer screen, month prompt, diskette writer

    LoanRec loanRec;  // the row File Update shows (loadLoanRec); only File Update uses it

    // Employer values; the main menu fills them from empdet.txt, the employer screen on OK.
    std::string employerNumber;        // 10 characters
    std::string employerNameText;      // 30 characters
    std::string employerAddressText;   // 30 characters
    std::string employerAddress2Text;  // 30 characters
    std::string employerTelephone;     // as typed

    // Control totals (keepTotals: File Update's summary, generation, the command line) and the
    // found-rows count (File Update). Money is exact: see text::Money.
    long totEECount = 0;
    std::string totEECountText;
    text::Money totPenalty;
    text::Money totAmtPaid;
    text::Money grandTotal;
    long korLoanCount = 0;

    // The receipt screen's entries, remembered between its openings, and whether the receipt
    // agreed (balInd).
    std::string prevopt;
    std::string prevSBRNum;
    std::string prevSBRAmt;
    std::string prevSBREECnt;
    std::string prevSBRRecon;
    std::string prevSBRDate;
    bool prevCollectionFee = false;
    bool prevMisclassified = false;
    bool prevCancel = false;
    bool balInd = false;
    // The loan table as it stood when the receipt last agreed: a receipt stands only while the
    // table still shows this row count and grand total.
    std::int64_t balCount = 0;
    text::Money balGrandTotal;
    bool canPressed = false;
};

// folderPath becomes programFolderPath ending in exactly one '/' (a root "/" stays as it is).
void setFolderPath(Session& session);

}  // namespace tav::store
