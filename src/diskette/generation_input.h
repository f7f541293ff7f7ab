#pragma once

#include <optional>
#include <string>

#include "diskette/reconcile.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"

namespace tav::diskette {

// The receipt of the payment (SBR/TR number, date and amount, a reconciling amount and the
// number of employees), checked against the loan table before the diskette is generated or a
// report printed. The opener sets the mode together with the caption; the receipt entries and
// balInd live in the Session, so they outlast the screen.
class frmMainMenu : public forms::Form {
  public:
    // What an agreeing OK goes on to.
    enum class Mode { None, Generation, EmployeeFile, TransmittalList };

    explicit frmMainMenu(shell::Context& context);

    Mode mode = Mode::None;

    forms::Frame Frame1{*this, "Frame1"};
    forms::Label lblSBRNumber{*this, "lblSBRNumber", "SBR Number"};
    forms::Label lblSBRDate{*this, "lblSBRDate", "SBR/TR Date (mmddyyyy)"};
    forms::Label lblSBRAmt{*this, "lblSBRAmt", "SBR/TR Amount"};
    forms::Label lblReconAmt{*this, "lblReconAmt", "Reconciling Amount"};
    forms::Label lblNumEE{*this, "lblNumEE", "Number of Employees"};
    forms::TextBox txtSBRNum{*this, "txtSBRNum"};
    forms::TextBox txtSBRDate{*this, "txtSBRDate"};
    forms::TextBox txtSBRAmt{*this, "txtSBRAmt"};
    forms::TextBox txtReconAmt{*this, "txtReconAmt"};
    forms::OptionButton radDB{*this, "radDB", "Collection Fee"};
    forms::OptionButton radCR{*this, "radCR", "Misclassified Payment"};
    forms::TextBox txtNumEE{*this, "txtNumEE"};
    forms::Button cmdOk{*this, "cmdOk", "&Ok"};
    forms::Button cmdCancel{*this, "cmdCancel", "&Cancel"};

    // Checks the remembered amounts and computes the net amount; the text returned is the net
    // amount, which no caller needs.
    std::string valRecon();

    void txtSBRNum_KeyPress(int& KeyAscii);
    void txtSBRDate_GotFocus();
    void txtSBRDate_KeyPress(int& KeyAscii);
    void txtSBRDate_Validate(bool& cancel);
    void txtSBRAmt_GotFocus();
    void txtSBRAmt_KeyPress(int& KeyAscii);
    void txtReconAmt_GotFocus();
    void txtReconAmt_KeyPress(int& KeyAscii);
    void option_KeyPress(int& KeyAscii);
    void cmdOk_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode how) override;

  private:
    void show(const Notice& notice);
    void showOptions(bool visible);
    std::optional<GrandTotal> getGrandTotal();
    void actOnAgreement();

    shell::Context& context_;
    std::string netSBRAmt;
    std::string numEE;
};

// Whether the receipt that agreed earlier in the run still stands: balInd, and the loan table
// still has the row count and grand total it agreed with. When a row has changed since, balInd is
// cleared and the clerk told, so that the receipt is entered again before a file or a Transmittal
// List goes out with figures it never agreed with.
bool receiptStands(shell::Context& context);

// Loads the screen, sets its mode and caption, and shows it modally.
void openGenerationInput(shell::Context& context, frmMainMenu::Mode mode, const std::string& caption);

}  // namespace tav::diskette
