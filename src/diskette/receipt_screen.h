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
class ReceiptScreen : public forms::Form {
  public:
    // What an agreeing OK goes on to.
    enum class Mode { None, Generation, EmployeeFile, TransmittalList };

    explicit ReceiptScreen(shell::Context& context);

    Mode mode = Mode::None;

    forms::Frame entriesFrame{*this, "entriesFrame"};
    forms::Label sbrNumberLabel{*this, "sbrNumberLabel", "SBR Number"};
    forms::Label sbrDateLabel{*this, "sbrDateLabel", "SBR/TR Date (mmddyyyy)"};
    forms::Label sbrAmountLabel{*this, "sbrAmountLabel", "SBR/TR Amount"};
    forms::Label reconcilingAmountLabel{*this, "reconcilingAmountLabel", "Reconciling Amount"};
    forms::Label employeeCountLabel{*this, "employeeCountLabel", "Number of Employees"};
    forms::TextBox sbrNumberField{*this, "sbrNumberField"};
    forms::TextBox sbrDateField{*this, "sbrDateField"};
    forms::TextBox sbrAmountField{*this, "sbrAmountField"};
    forms::TextBox reconcilingAmountField{*this, "reconcilingAmountField"};
    forms::OptionButton collectionFeeOption{*this, "collectionFeeOption", "Collection Fee"};
    forms::OptionButton misclassifiedOption{*this, "misclassifiedOption", "Misclassified Payment"};
    forms::TextBox employeeCountField{*this, "employeeCountField"};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button cancelButton{*this, "cancelButton", "&Cancel"};

    // Checks the remembered amounts and computes the net amount; the text returned is the net
    // amount, which no caller needs.
    std::string checkReceipt();

    void onSbrNumberKey(int& KeyAscii);
    void onSbrDateFocus();
    void onSbrDateKey(int& KeyAscii);
    void validateSbrDate(bool& cancel);
    void onSbrAmountFocus();
    void onSbrAmountKey(int& KeyAscii);
    void onReconcilingAmountFocus();
    void onReconcilingAmountKey(int& KeyAscii);
    void onOptionKey(int& KeyAscii);
    void onOk();
    void onCancel();

  protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode how) override;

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
void openGenerationInput(shell::Context& context, ReceiptScreen::Mode mode, const std::string& caption);

}  // namespace tav::diskette
