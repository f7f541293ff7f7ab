// How each data field of the File Update screen behaves on its own.
#include "forms/keys.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "store/session.h"
#include "text/strings.h"
#include "update/field_rules.h"
#include "update/file_update.h"
#include "update/update_messages.h"

namespace tav::update {

using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;

namespace {

constexpr int kEnyeUpper = 209;
constexpr int kEnyeLower = 241;

void upperCase(forms::TextBox& box) {
    const std::string upper = text::toUpper(box.text());
    if (upper != box.text()) box.setText(upper);
}

}  // namespace

void frmFileUpdate::wireDataFields() {
    txtTAVSurName.KeyPress = [this](int& k) { nameKeyPress(txtTAVSurName, txtTAVGivenName, k, true); };
    txtTAVSurName.Change = [this] { surnameChanged_ = true; };
    txtTAVSurName.Validate = [this](bool& cancel) { txtTAVSurName_Validate(cancel); };
    txtTAVGivenName.KeyPress = [this](int& k) { nameKeyPress(txtTAVGivenName, txtTAVMidInit, k, true); };
    txtTAVGivenName.Validate = [this](bool&) { upperCase(txtTAVGivenName); };
    txtTAVMidInit.KeyPress = [this](int& k) { nameKeyPress(txtTAVMidInit, txtTAVLoanTyp, k, false); };
    txtTAVMidInit.Validate = [this](bool&) { upperCase(txtTAVMidInit); };
    txtTAVLoanTyp.KeyPress = [this](int& k) { txtTAVLoanTyp_KeyPress(k); };
    txtTAVLoanTyp.Change = [this] { loanTypeChanged_ = true; };
    txtTAVLoanTyp.Validate = [this](bool& cancel) { txtTAVLoanTyp_Validate(cancel); };
    txtTAVLoanDate.KeyPress = [this](int& k) { txtTAVLoanDate_KeyPress(k); };
    for (forms::TextBox* box : {&txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp, &txtTAVLoanDate})
        box->GotFocus = [box] { box->selectAll(); };

    txtTAVLoanAmt.GotFocus = [this] { amountGotFocus(txtTAVLoanAmt, strOldLoanAmt_); };
    txtTAVLoanAmt.KeyPress = [this](int& k) {
        amountKeyPress(txtTAVLoanAmt, strOldLoanAmt_, txtTAVPenAmt, k);
    };
    txtTAVLoanAmt.Validate = [this](bool& c) {
        amountValidate(txtTAVLoanAmt, AmountField::LoanAmount, messages::kLoanAmtNotNumeric, c);
    };
    txtTAVPenAmt.GotFocus = [this] { amountGotFocus(txtTAVPenAmt, strOldPenAmt_); };
    txtTAVPenAmt.KeyPress = [this](int& k) { amountKeyPress(txtTAVPenAmt, strOldPenAmt_, txtTAVAmtPaid, k); };
    txtTAVPenAmt.Validate = [this](bool& c) {
        amountValidate(txtTAVPenAmt, AmountField::Penalty, messages::kPenAmtNotNumeric, c);
    };
    txtTAVAmtPaid.GotFocus = [this] { amountGotFocus(txtTAVAmtPaid, strOldAmtPaid_); };
    txtTAVAmtPaid.KeyPress = [this](int& k) {
        amountKeyPress(txtTAVAmtPaid, strOldAmtPaid_, txtTAVRemarks, k);
    };
    txtTAVAmtPaid.Validate = [this](bool& c) {
        amountValidate(txtTAVAmtPaid, AmountField::AmountPaid, messages::kAmtPaidNotNumeric, c);
    };

    txtTAVRemarks.KeyPress = [this](int& k) { txtTAVRemarks_KeyPress(k); };
    txtTAVRemarks.Validate = [this](bool& cancel) { cancel = !remarksRule(); };
    txtRemDate.KeyPress = [this](int& k) { txtRemDate_KeyPress(k); };
}

// Surname, given name and middle initial: Enter upper-cases and moves on; in the names Ñ or ñ
// is typed as N.
void frmFileUpdate::nameKeyPress(forms::TextBox& box, forms::TextBox& next, int& KeyAscii, bool enye) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        upperCase(box);
        next.setFocus();
    } else if (enye && (KeyAscii == kEnyeUpper || KeyAscii == kEnyeLower)) {
        KeyAscii = 0;
        box.setText(text::toUpper(box.text()) + "N");
        box.select(static_cast<int>(text::length(box.text())), 0);
    }
}

void frmFileUpdate::txtTAVSurName_Validate(bool& cancel) {
    if (surnameChanged_ && txtTAVSurName.text().empty()) {
        ui().msgBox(messages::kFillSurname, Buttons::OK, Icon::Critical, "Message");
        cancel = true;
    }
    upperCase(txtTAVSurName);
}

void frmFileUpdate::txtTAVLoanTyp_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    upperCase(txtTAVLoanTyp);
    if (IsLoanTypeOK(txtTAVLoanTyp.text())) {
        txtTAVLoanDate.setFocus();
    } else {
        ui().msgBox(messages::kInvalidLoanType, Buttons::OK, Icon::Exclamation, "Loan Type");
    }
}

void frmFileUpdate::txtTAVLoanTyp_Validate(bool& cancel) {
    if (loanTypeChanged_ && txtTAVLoanTyp.text().empty()) {
        ui().msgBox(messages::kEmptyLoanType, Buttons::OK, Icon::Critical, "Error");
        cancel = true;
        return;
    }
    upperCase(txtTAVLoanTyp);
}

void frmFileUpdate::txtTAVLoanDate_KeyPress(int& KeyAscii) {
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeScreen();
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    auto toLoanAmount = [this] {
        txtTAVLoanAmt.selectAll();
        txtTAVLoanAmt.setFocus();
    };
    if (strMode_ != Mode::Add) {
        toLoanAmount();
        return;
    }
    const std::optional<std::string> expanded = expandDateIn(txtTAVLoanDate);
    if (!expanded) return;
    const platform::DateTime now = context_.clock.now();
    const DateCheck check = IsLoanDateValid(*expanded, {now.year, now.month, now.day});
    if (check == DateCheck::TooShort) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, "Add Confirm");
        txtTAVLoanDate.setFocus();
    }
    if (check != DateCheck::Valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, "Loan Date Error");
        txtTAVLoanDate.selectAll();
        return;
    }
    toLoanAmount();
}

std::optional<std::string> frmFileUpdate::expandDateIn(forms::TextBox& box) {
    const std::string typed = text::trim(box.text());
    if (!IsBlankNumOrDate(typed)) return std::nullopt;
    const std::string expanded = ExpandDate(typed);
    // Once a date is shown in full, both date fields take its ten characters.
    if (expanded != typed) {
        txtTAVLoanDate.maxLength = 10;
        txtRemDate.maxLength = 10;
    }
    box.setText(expanded);
    return expanded;
}

void frmFileUpdate::amountGotFocus(forms::TextBox& box, std::string& old) {
    old = text::trim(box.text());
    box.selectAll();
}

void frmFileUpdate::amountKeyPress(forms::TextBox& box, const std::string& old, forms::Control& next,
                                   int& KeyAscii) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        next.setFocus();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        box.setText(old);
    }
}

// A text that is not a number never leaves an amount field, typed or not: the field's message
// shows, the text stays and the focus with it. Nor does an amount, taken to the cent as it will be
// stored, that the diskette file could not hold in its place.
void frmFileUpdate::amountValidate(forms::TextBox& box, AmountField field, const char* message,
                                   bool& cancel) {
    const std::optional<AmountCheck> check = CheckAmount(box.text(), field);
    if (!check) {
        ui().msgBox(message, Buttons::OK, Icon::Critical, "Error");
        cancel = true;
        return;
    }
    box.setText(check->shown);
    box.maxLength = 10;
    if (check->refusal != nullptr) {
        ui().msgBox(check->refusal);
        cancel = true;
    }
}

void frmFileUpdate::txtTAVRemarks_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    remarksRuleRan_ = false;
    if (text::trim(txtTAVRemarks.text()).empty()) {
        if (strMode_ == Mode::Update) cmdUpdate.setFocus();
        if (strMode_ == Mode::Add) cmdTAVUpdate.setFocus();
    } else {
        txtTAVRemarks.setText(text::toUpper(text::trim(txtTAVRemarks.text())));
        const bool typingNewDate = strMode_ == Mode::Add && text::length(text::trim(txtRemDate.text())) <= 6;
        txtRemDate.maxLength = typingNewDate ? 6 : 10;
        lblRemDate.visible = true;
        lblRemDate2.visible = true;
        txtRemDate.visible = true;
        txtRemDate.selectAll();
        txtRemDate.setFocus();
    }
    // The rule runs once: as the field is left, or here when the focus stayed.
    if (!remarksRuleRan_) remarksRule();
}

bool frmFileUpdate::remarksRule() {
    remarksRuleRan_ = true;
    upperCase(txtTAVRemarks);
    const std::string& typed = txtTAVRemarks.text();
    const std::string remark = text::trim(typed);
    if (remark != "H" && remark != "T" && !typed.empty() && typed != " ") {
        ui().msgBox(messages::kValidRemarks);
        txtTAVRemarks.setFocus();
        return false;
    }
    context_.session.loanRec.remarks = typed;
    ShowRemarkDate();
    if (remark == "T" || remark == "H") {
        lblRemDate.caption = remark == "T" ? "Termination Date" : "Hire Date";
        txtRemDate.setFocus();
    } else {
        lblRemDate.caption = " ";
        lblRemDate2.visible = false;
        txtRemDate.visible = false;
    }
    return true;
}

void frmFileUpdate::txtRemDate_KeyPress(int& KeyAscii) {
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        cmdFileUpdExit.press();
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const std::optional<std::string> expanded = expandDateIn(txtRemDate);
    if (!expanded) return;
    const DateCheck check = IsRemDateValid(*expanded);
    if (check == DateCheck::TooShort) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, "Add Confirm");
        txtRemDate.setFocus();
    }
    if (check != DateCheck::Valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, "Loan Date Error");
        txtRemDate.selectAll();
        return;
    }
    if (strMode_ == Mode::Update) cmdUpdate.setFocus();
    if (strMode_ == Mode::Add) cmdTAVUpdate.setFocus();
}

}  // namespace tav::update
