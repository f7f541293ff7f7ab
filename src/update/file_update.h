#pragma once

#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"
#include "shell/header_band.h"
#include "store/database.h"
#include "store/history.h"
#include "store/loan_walk.h"
#include "text/money.h"
#include "update/field_rules.h"

namespace tav::update {

// What the File Maintenance menu hands the screen before it shows it.
struct FileUpdateOpening {
    std::string caption;  // the menu's window caption
    std::string date;     // the menu's header date
    std::string month;    // applicMonth as typed, shown where the time stands
    std::string name;     // the employer's name
    std::string address;  // the employer's address line
};

// Opens the File Update screen modally with the menu's caption and header labels.
void openFileUpdate(shell::Context& context, const FileUpdateOpening& opening);

// The File Update screen: finds, adds, updates and deletes loan rows and
// shows the running totals of the table. The record operations live in loan_changes.h, the
// field checks in field_rules.h; this class holds the screen's rules only. The handlers of the
// KOR-number field and the search are in kor_search.cpp, the record buttons in record_buttons.cpp
// (their checks before writing in member_entry.cpp), the data fields and takeAmount in data_fields.cpp.
class FileUpdateScreen : public forms::Form {
  public:
    // mode's values.
    enum class Mode { None, Search, Add, Update, Delete };

    explicit FileUpdateScreen(shell::Context& context);

    Mode mode() const { return mode_; }
    bool loaded() const { return opened_; }

    shell::HeaderBand header{*this};
    forms::Label notForSaleLabel{*this, "notForSaleLabel", "Not for Sale"};
    forms::Label screenTitle{*this, "screenTitle", "FILE UPDATE"};

    forms::Frame summaryFrame{*this, "summaryFrame", "SUMMARY"};
    forms::Label totalEmployeesLabel{*this, "totalEmployeesLabel", "Total EEs :"};
    forms::TextBox totalEmployeesField{*this, "totalEmployeesField"};
    forms::Label totalPenaltyLabel{*this, "totalPenaltyLabel", "Total Penalty :"};
    forms::TextBox totalPenaltyField{*this, "totalPenaltyField"};
    forms::Label totalPaidLabel{*this, "totalPaidLabel", "Total Amt Pd. :"};
    forms::TextBox totalPaidField{*this, "totalPaidField"};
    forms::Label totalDueLabel{*this, "totalDueLabel", "Total Amt Due:"};
    forms::TextBox totalDueField{*this, "totalDueField"};

    forms::Frame fieldsFrame{*this, "fieldsFrame"};
    forms::Label korNumberLabel{*this, "korNumberLabel", "KOR Number :"};
    forms::TextBox korNumberField{*this, "korNumberField"};
    forms::Label surnameLabel{*this, "surnameLabel", "Surname :"};
    forms::TextBox surnameField{*this, "surnameField"};
    forms::Label givenNameLabel{*this, "givenNameLabel", "Given Name :"};
    forms::TextBox givenNameField{*this, "givenNameField"};
    forms::Label middleInitialLabel{*this, "middleInitialLabel", "Middle Initial :"};
    forms::TextBox middleInitialField{*this, "middleInitialField"};
    forms::Label loanTypeLabel{*this, "loanTypeLabel", "Loan Type :"};
    forms::TextBox loanTypeField{*this, "loanTypeField"};
    forms::Label loanDateLabel{*this, "loanDateLabel", "Date Granted  (mmddyy):"};
    forms::TextBox loanDateField{*this, "loanDateField"};
    forms::Label loanAmountLabel{*this, "loanAmountLabel", "Loan Amount :"};
    forms::TextBox loanAmountField{*this, "loanAmountField"};
    forms::Label penaltyLabel{*this, "penaltyLabel", "Penalty Amount :"};
    forms::TextBox penaltyField{*this, "penaltyField"};
    forms::Label amountPaidLabel{*this, "amountPaidLabel", "Amount Paid :"};
    forms::TextBox amountPaidField{*this, "amountPaidField"};
    forms::Label remarksLabel{*this, "remarksLabel", "Remarks :"};
    forms::TextBox remarksField{*this, "remarksField"};
    forms::Label remarkDateLabel{*this, "remarkDateLabel"};
    forms::Label remarkDateFormatLabel{*this, "remarkDateFormatLabel", "(mmddyy)"};
    forms::TextBox remarkDateField{*this, "remarkDateField"};

    forms::Button nextButton{*this, "nextButton", "&Next Record"};
    forms::Button previousButton{*this, "previousButton", "&Prev Record"};
    forms::Button addButton{*this, "addButton", "&Add"};
    forms::Button updateButton{*this, "updateButton", "&Update"};
    forms::Button deleteButton{*this, "deleteButton", "&Delete"};
    forms::Button findButton{*this, "findButton", "&Find"};
    forms::Button exitButton{*this, "exitButton", "&Exit"};

    // The screen, its modes and navigation.
    void showTotals();
    void onNext();
    void onPrevious();
    void onFind();
    void onExit();

    // The record buttons.
    void onAdd();
    void onUpdate();
    void onDelete();

    // The KOR-number field.
    void onKorNumberFocus();
    void onKorNumberKeyDown(int& KeyCode, int Shift);
    void onKorNumberKey(int& KeyAscii);

  protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;

  private:
    void showAmounts();
    void clearFields();
    void setBrowseState();
    void setAddState();
    void unlockEntryFields();
    void lockEntryFields();
    void moveRecord(int step);
    void showLoanRec();
    void showRemarkDate();
    void hideRemarkDate();
    void setButtonLayout(int update, int updateRow, int del, int find, int next = -1, int prev = -1);
    void reopenAll();
    void refreshSums();

    // The data fields.
    void wireDataFields();
    void nameKeyPress(forms::TextBox& box, forms::TextBox& next, int& KeyAscii, bool enye);
    void onLoanTypeKey(int& KeyAscii);
    void onLoanDateKey(int& KeyAscii);
    // The loan or remark date typed in `box`, widened to MM/DD/YYYY in place; nullopt, the box
    // untouched, when the text is neither blank, a number nor a date.
    std::optional<std::string> expandDateIn(forms::TextBox& box);
    void amountGotFocus(forms::TextBox& box, std::string& old);
    void amountKeyPress(forms::TextBox& box, const std::string& old, forms::Control& next, int& KeyAscii);
    std::optional<text::Money> takeAmount(forms::TextBox& box, AmountField field, const char* message);
    void validateSurname(bool& cancel);
    void validateLoanType(bool& cancel);
    void onRemarksKey(int& KeyAscii);
    bool remarksRule();
    void onRemarkDateKey(int& KeyAscii);
    void closeScreen();

    // The record changes.
    void commitNewLoan();
    void updateShownLoan();
    void deleteShownLoan();
    bool findTypedMember();
    bool remarkDateAccepted();
    void startNewLoan();
    bool readAmount(forms::TextBox& box, AmountField field, const char* message, text::Money& out);
    // Who is changing the table now, for its history.
    store::Actor who() const;
    bool updateLoanRow(const std::string& korno, const std::string& loantype, const std::string& dategranted,
                       const text::Money& penalty, const text::Money& paid);

    // The search.
    // `newNumber`: search even when the field still reads as before the key (Update and Delete
    // finding the number typed over the member shown).
    void korEnter(bool newNumber = false);
    void findKorNumber(const std::string& korno);
    void showFoundRow();
    void clearNotFound();

    shell::Context& context_;
    store::Database database_;
    store::LoanWalk walk_;  // what Next and Prev walk, read a row at a time
    Mode mode_ = Mode::None;
    bool opened_ = false;
    std::string oldLoanAmount_;
    std::string oldPenalty_;
    std::string oldAmountPaid_;
    bool surnameChanged_ = false;
    bool loanTypeChanged_ = false;
    bool remarksRuleRan_ = false;
};

}  // namespace tav::update
