#pragma once

#include "shell/captions.h"
#include "store/database_messages.h"

// What File Update tells the clerk, in one place. CR joins the lines of a message; the texts are
// shown as they stand, spacing included.
namespace tav::update::messages {

// The screen and its walk through the table.
inline constexpr const char* kEmptyTable = "Database has no records (empty).";
inline constexpr const char* kEndOfFile = "Already at the end of the file !!!";
inline constexpr const char* kBeginningOfFile = "Already at the beginning of the file!!!";
inline constexpr const char* kNoDatabase = store::messages::kNoDatabase;

// The KOR-number search.
inline constexpr const char* kNotNumeric = "Invalid KOR number, not numeric.";
inline constexpr const char* kBadCheckDigit = "Invalid KOR number entered.";
inline constexpr const char* kNotFound = "Record not found.";
inline constexpr const char* kSearchAnother = "Record not found.\rWould you like to search another?";
inline constexpr const char* kAddThis = "Record not found.\rDo you want to add this record?";
// Follows the member's number of loans.
inline constexpr const char* kLoansExist = " loan record(s) exist.\rDo you want to add another loan record?";
// Followed by the error.
inline constexpr const char* kSupport =
    "Please take note of this error and try again if \rit is still the same, please contact KOR Support.  "
    "Thank you.\r";

// The data fields.
inline constexpr const char* kFillSurname = "Please fill up surname.";
inline constexpr const char* kInvalidLoanType = "Invalid Loan Type.";
inline constexpr const char* kEmptyLoanType = "Loan type cannot be empty.";
inline constexpr const char* kInvalidDate = shell::captions::kInvalidDate;
// Titles. A date too short to read is told twice: first under "Add Confirm", then as any bad
// date, under "Loan Date Error".
inline constexpr const char* kAddConfirmTitle = "Add Confirm";
inline constexpr const char* kLoanDateTitle = "Loan Date Error";
inline constexpr const char* kAddConfirmationTitle = "Add Confirmation";
inline constexpr const char* kValidRemarks = "Valid values are \"T\" and \"H\"";

// What each amount field says of a text that is not a number.
inline constexpr const char* kLoanAmtNotNumeric = "Invalid amount, not numeric.";
inline constexpr const char* kPenAmtNotNumeric = "Invalid penalty amount, not numeric.";
inline constexpr const char* kAmtPaidNotNumeric = "Invalid  amount, not numeric.";
// What an amount field says of a number it cannot take.
inline constexpr const char* kCheckAmount = "Please check amount.";
inline constexpr const char* kLoanAmtNegative = "Loan amount cannot be negative.";
inline constexpr const char* kPenAmtNegative = "Penalty amount cannot be negative.";

// Add, Update and Delete.
inline constexpr const char* kDetailsCorrect = "Are the details correct?";
inline constexpr const char* kInvalidKor = "Invalid kor number.";
inline constexpr const char* kAlreadyExists = "Record already exist.";
inline constexpr const char* kDateBlank = "Date granted should never be blank.";
inline constexpr const char* kInvalidLoanDate = "Invalid loan date.";
inline constexpr const char* kRemDateBlank = "Hire/Termination date should never be blank.";
inline constexpr const char* kErrorOnDate = "Error on date.";
inline constexpr const char* kInvalidRemDate = "Invalid Hire/Termination date.";
inline constexpr const char* kLoanTypeBlank = "Loan type should not be blank.";
inline constexpr const char* kAdded = "Record has been added.";
inline constexpr const char* kAddAnother = "Add another?";
inline constexpr const char* kNoSuchRow = "Cannot update none existent file. ";
inline constexpr const char* kUpdateAnother = "Update another?";
inline constexpr const char* kSure = "Are you sure?";
inline constexpr const char* kDeleted = "Record is now deleted !!!";
inline constexpr const char* kDeleteAnother = "Delete another record?";
inline constexpr const char* kNotFoundDeleteAnother = "Record not found.\rDo you want to delete another?";
// Followed by the error.
inline constexpr const char* kInvalidProcess = "Invalid process, ";

}  // namespace tav::update::messages
