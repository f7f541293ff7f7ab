#pragma once

#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"
#include "shell/header_band.h"
#include "store/database.h"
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
// KOR-number field and the search are in kor_search.cpp, the record buttons in
// record_buttons.cpp, the data fields in data_fields.cpp.
class frmFileUpdate : public forms::Form {
  public:
    // strMode's values.
    enum class Mode { None, Search, Add, Update, Delete };

    explicit frmFileUpdate(shell::Context& context);

    Mode mode() const { return strMode_; }
    bool loaded() const { return blnLoaded_; }

    shell::HeaderBand header{*this};
    forms::Label lblNotForSale{*this, "lblNotForSale", "Not for Sale"};
    forms::Label Label2{*this, "Label2", "FILE UPDATE"};

    forms::Frame frmSummary{*this, "frmSummary", "SUMMARY"};
    forms::Label lblSummUpdt0{*this, "lblSummUpdt(0)", "Total EEs :"};
    forms::TextBox txtSummEE{*this, "txtSummEE"};
    forms::Label lblSummUpdt1{*this, "lblSummUpdt(1)", "Total Penalty :"};
    forms::TextBox txtSummPen{*this, "txtSummPen"};
    forms::Label lblSummUpdt2{*this, "lblSummUpdt(2)", "Total Amt Pd. :"};
    forms::TextBox txtSummAmtPd{*this, "txtSummAmtPd"};
    forms::Label lblSummUpdt3{*this, "lblSummUpdt(3)", "Total Amt Due:"};
    forms::TextBox txtSummGrndTot{*this, "txtSummGrndTot"};

    forms::Frame fraUpdateFields{*this, "fraUpdateFields"};
    forms::Label lblKORNo{*this, "lblKORNo", "KOR Number :"};
    forms::TextBox txtKORNo{*this, "txtKORNo"};
    forms::Label lblSurName{*this, "lblSurName", "Surname :"};
    forms::TextBox txtTAVSurName{*this, "txtTAVSurName"};
    forms::Label lblGivenName{*this, "lblGivenName", "Given Name :"};
    forms::TextBox txtTAVGivenName{*this, "txtTAVGivenName"};
    forms::Label lblMidInit{*this, "lblMidInit", "Middle Initial :"};
    forms::TextBox txtTAVMidInit{*this, "txtTAVMidInit"};
    forms::Label lblLoanTyp{*this, "lblLoanTyp", "Loan Type :"};
    forms::TextBox txtTAVLoanTyp{*this, "txtTAVLoanTyp"};
    forms::Label lblLoanDate{*this, "lblLoanDate", "Date Granted  (mmddyy):"};
    forms::TextBox txtTAVLoanDate{*this, "txtTAVLoanDate"};
    forms::Label lblLoanAmt{*this, "lblLoanAmt", "Loan Amount :"};
    forms::TextBox txtTAVLoanAmt{*this, "txtTAVLoanAmt"};
    forms::Label lblPenAmt{*this, "lblPenAmt", "Penalty Amount :"};
    forms::TextBox txtTAVPenAmt{*this, "txtTAVPenAmt"};
    forms::Label lblAmtPaid{*this, "lblAmtPaid", "Amount Paid :"};
    forms::TextBox txtTAVAmtPaid{*this, "txtTAVAmtPaid"};
    forms::Label lblRemarks{*this, "lblRemarks", "Remarks :"};
    forms::TextBox txtTAVRemarks{*this, "txtTAVRemarks"};
    forms::Label lblRemDate{*this, "lblRemDate"};
    forms::Label lblRemDate2{*this, "lblRemDate2", "(mmddyy)"};
    forms::TextBox txtRemDate{*this, "txtRemDate"};

    forms::Button cmdTAVNextRec{*this, "cmdTAVNextRec", "&Next Record"};
    forms::Button cmdTAVPrevRec{*this, "cmdTAVPrevRec", "&Prev Record"};
    forms::Button cmdTAVUpdate{*this, "cmdTAVUpdate", "&Add"};
    forms::Button cmdUpdate{*this, "cmdUpdate", "&Update"};
    forms::Button cmdTAVDelRec{*this, "cmdTAVDelRec", "&Delete"};
    forms::Button cmdTAVFind{*this, "cmdTAVFind", "&Find"};
    forms::Button cmdFileUpdExit{*this, "cmdFileUpdExit", "&Exit"};

    // The screen, its modes and navigation.
    void compSum();
    void cmdTAVNextRec_Click();
    void cmdTAVPrevRec_Click();
    void cmdTAVFind_Click();
    void cmdFileUpdExit_Click();

    // The record buttons.
    void cmdTAVUpdate_Click();
    void cmdUpdate_Click();
    void cmdTAVDelRec_Click();

    // The KOR-number field.
    void txtKORNo_GotFocus();
    void txtKORNo_KeyDown(int& KeyCode, int Shift);
    void txtKORNo_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    void ShowAmounts();
    void ClearFields();
    void SetBrowseState();
    void SetAddState();
    void UnlockEntryFields();
    void LockEntryFields();
    void MoveRecord(int step);
    void ShowLoanRec();
    void ShowRemarkDate();
    void hideRemarkDate();
    void setButtonLayout(int update, int updateRow, int del, int find, int next = -1, int prev = -1);
    void reopenAll();
    void refreshSums();

    // The data fields.
    void wireDataFields();
    void nameKeyPress(forms::TextBox& box, forms::TextBox& next, int& KeyAscii, bool enye);
    void txtTAVLoanTyp_KeyPress(int& KeyAscii);
    void txtTAVLoanDate_KeyPress(int& KeyAscii);
    // The loan or remark date typed in `box`, widened to MM/DD/YYYY in place; nullopt, the box
    // untouched, when the text is neither blank, a number nor a date.
    std::optional<std::string> expandDateIn(forms::TextBox& box);
    void amountGotFocus(forms::TextBox& box, std::string& old);
    void amountKeyPress(forms::TextBox& box, const std::string& old, forms::Control& next, int& KeyAscii);
    void amountValidate(forms::TextBox& box, AmountField field, const char* message, bool& cancel);
    void txtTAVSurName_Validate(bool& cancel);
    void txtTAVLoanTyp_Validate(bool& cancel);
    void txtTAVRemarks_KeyPress(int& KeyAscii);
    bool remarksRule();
    void txtRemDate_KeyPress(int& KeyAscii);
    void closeScreen();

    // The record changes.
    void commitNewLoan();
    void updateShownLoan();
    void deleteShownLoan();
    bool findTypedMember();
    bool remarkDateAccepted();
    void startNewLoan();
    bool readAmount(forms::TextBox& box, AmountField field, const char* message, text::Money& out);
    bool UpdateLoanRow(const std::string& korno, const std::string& loantype, const std::string& dategranted,
                       const text::Money& penalty, const text::Money& paid);

    // The search.
    // `newNumber`: search even when the field still reads as before the key (Update and Delete
    // finding the number typed over the member shown).
    void korEnter(bool newNumber = false);
    void FindKORNo(const std::string& korno);
    void showFoundRow();
    void clearNotFound();

    shell::Context& context_;
    store::Database cnData_;
    store::LoanWalk rsFind_;  // what Next and Prev walk, read a row at a time
    Mode strMode_ = Mode::None;
    bool blnLoaded_ = false;
    std::string strOldLoanAmt_;
    std::string strOldPenAmt_;
    std::string strOldAmtPaid_;
    bool surnameChanged_ = false;
    bool loanTypeChanged_ = false;
    bool remarksRuleRan_ = false;
};

}  // namespace tav::update
