// What File Update checks before it writes, beyond the field rules: the member whose number the
// field shows, a remark date left without Enter, and the fields of another loan of a known member.
#include "forms/ui.h"
#include "store/loan_rec.h"
#include "store/session.h"
#include "text/strings.h"
#include "update/field_rules.h"
#include "update/file_update.h"
#include "update/update_messages.h"

namespace tav::update {

using forms::Buttons;
using forms::Icon;

// Update and Delete act on the member whose number the field shows. A number typed over the
// member shown, without Enter, is found first, as Enter finds it, and nothing more is done: the
// clerk sees whom the next press will change.
bool FileUpdateScreen::findTypedMember() {
    const std::string shown = text::trim(context_.session.loanRec.kornoText);
    if (shown.empty() || typedKorNo(korNumberField.text()) == shown) return false;
    korEnter(true);
    if (mode_ == Mode::Update && opened_ && context_.session.korLoanCount != 0) {
        for (forms::TextBox* box : {&penaltyField, &amountPaidField, &remarksField, &remarkDateField})
            box->enabled = true;
        penaltyField.selectAll();
        penaltyField.setFocus();
    }
    return true;
}

// A hire or termination date gets at Update the checks Enter gives it, however the field was
// left, and is stored as Enter leaves it. The MM/DD/YY form of an added row stands as it is.
bool FileUpdateScreen::remarkDateAccepted() {
    const std::string remark = text::toUpper(text::trim(remarksField.text()));
    if (remark != "H" && remark != "T") return true;
    const std::string typed = text::trim(remarkDateField.text());
    if (isStoredDate(typed)) return true;
    bool valid = isBlankNumberOrDate(typed);
    if (valid) {
        const std::string expanded = expandDate(typed);
        if (expanded != typed) remarkDateField.setText(expanded);
        valid = isRemarkDateValid(expanded) == DateCheck::Valid;
    }
    if (!valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, messages::kLoanDateTitle);
        remarkDateField.setFocus();
        remarkDateField.selectAll();
    }
    return valid;
}

// Another loan of a member already in the table: only the name comes from the row shown; the
// loan starts from empty fields, its type selected for typing over.
void FileUpdateScreen::startNewLoan() {
    store::LoanRec& rec = context_.session.loanRec;
    rec.remarks = std::string(store::LoanRec::kRemarksWidth, ' ');
    rec.dateremark.clear();
    for (forms::TextBox* box : {&loanTypeField, &loanDateField, &remarksField, &remarkDateField})
        box->setText("");
    for (forms::TextBox* box : {&loanAmountField, &penaltyField, &amountPaidField}) box->setText("0.00");
    hideRemarkDate();
    loanDateField.maxLength = 6;
    remarkDateField.maxLength = 6;
    loanTypeChanged_ = false;
    loanTypeField.setFocus();
    loanTypeField.selectAll();
}

}  // namespace tav::update
