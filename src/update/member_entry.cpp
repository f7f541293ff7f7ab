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
bool frmFileUpdate::findTypedMember() {
    const std::string shown = text::trim(context_.session.loanRec.kornoText);
    if (shown.empty() || typedKorNo(txtKORNo.text()) == shown) return false;
    korEnter(true);
    if (strMode_ == Mode::Update && blnLoaded_ && context_.session.korLoanCount != 0) {
        for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
            box->enabled = true;
        txtTAVPenAmt.selectAll();
        txtTAVPenAmt.setFocus();
    }
    return true;
}

// A hire or termination date gets at Update the checks Enter gives it, however the field was
// left, and is stored as Enter leaves it. The MM/DD/YY form of an added row stands as it is.
bool frmFileUpdate::remarkDateAccepted() {
    const std::string remark = text::toUpper(text::trim(txtTAVRemarks.text()));
    if (remark != "H" && remark != "T") return true;
    const std::string typed = text::trim(txtRemDate.text());
    if (IsStoredDate(typed)) return true;
    bool valid = IsBlankNumOrDate(typed);
    if (valid) {
        const std::string expanded = ExpandDate(typed);
        if (expanded != typed) txtRemDate.setText(expanded);
        valid = IsRemDateValid(expanded) == DateCheck::Valid;
    }
    if (!valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, "Loan Date Error");
        txtRemDate.setFocus();
        txtRemDate.selectAll();
    }
    return valid;
}

// Another loan of a member already in the table: only the name comes from the row shown; the
// loan starts from empty fields, its type selected for typing over.
void frmFileUpdate::startNewLoan() {
    store::LoanRec& rec = context_.session.loanRec;
    rec.remarks = std::string(store::LoanRec::kRemarksWidth, ' ');
    rec.dateremark.clear();
    for (forms::TextBox* box : {&txtTAVLoanTyp, &txtTAVLoanDate, &txtTAVRemarks, &txtRemDate})
        box->setText("");
    for (forms::TextBox* box : {&txtTAVLoanAmt, &txtTAVPenAmt, &txtTAVAmtPaid}) box->setText("0.00");
    hideRemarkDate();
    txtTAVLoanDate.maxLength = 6;
    txtRemDate.maxLength = 6;
    loanTypeChanged_ = false;
    txtTAVLoanTyp.setFocus();
    txtTAVLoanTyp.selectAll();
}

}  // namespace tav::update
