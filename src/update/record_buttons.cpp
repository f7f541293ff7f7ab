// The Add, Update and Delete buttons.
#include "forms/ui.h"
#include "platform/clock.h"
#include "store/kor.h"
#include "store/session.h"
#include "store/validate_field.h"
#include "text/dates.h"
#include "text/mask.h"
#include "text/money.h"
#include "text/numeric.h"
#include "text/strings.h"
#include "update/field_rules.h"
#include "update/file_update.h"
#include "update/loan_changes.h"
#include "update/update_messages.h"

namespace tav::update {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using Kind = ChangeResult::Kind;

namespace {

std::string upperTrim(const forms::TextBox& box) { return text::toUpper(text::trim(box.text())); }

std::string storedDate(const text::Date& date) { return text::formatDate(date, "mm/dd/yy"); }

}  // namespace

// An amount is only ever stored as a number the diskette file can hold: a field that does not
// hold one refuses the change with its own message, whatever brought the text there.
bool frmFileUpdate::readAmount(forms::TextBox& box, AmountField field, const char* message,
                               text::Money& out) {
    const std::optional<AmountCheck> check = CheckAmount(box.text(), field);
    if (!check) {
        ui().msgBox(message, Buttons::OK, Icon::Critical, "Error");
        box.setFocus();
        return false;
    }
    if (check->refusal != nullptr) {
        ui().msgBox(check->refusal);
        box.setFocus();
        return false;
    }
    out = check->amount;
    return true;
}

void frmFileUpdate::cmdTAVUpdate_Click() {
    if (cmdTAVUpdate.caption == "Commit") {
        commitNewLoan();
        return;
    }
    if (cmdTAVUpdate.caption != "&Add") return;
    strMode_ = Mode::Add;
    SetAddState();
    ClearFields();
    fraUpdateFields.enabled = true;
    txtKORNo.locked = false;
    txtKORNo.setFocus();
    txtTAVLoanDate.maxLength = 6;
    txtRemDate.maxLength = 6;
    for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit}) {
        box->enabled = true;
        box->locked = false;
    }
    for (forms::TextBox* box : {&txtTAVLoanTyp, &txtTAVLoanDate, &txtTAVLoanAmt, &txtTAVPenAmt,
                                &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
        box->enabled = true;
    UnlockEntryFields();
}

void frmFileUpdate::commitNewLoan() {
    if (ui().msgBox(messages::kDetailsCorrect, Buttons::YesNo, Icon::None, "Add Confirmation") !=
        Answer::Yes) {
        txtKORNo.setFocus();
        return;
    }
    const std::string korno = undashedKorNo(txtKORNo.text());
    if (!store::IsValidKORNo(korno)) {
        ui().msgBox(messages::kInvalidKor, Buttons::OK, Icon::Critical, caption);
        txtKORNo.setFocus();
        return;
    }
    const std::string loantype = upperTrim(txtTAVLoanTyp);
    if (loanExists(cnData_, korno, loantype)) {
        ui().msgBox(messages::kAlreadyExists, Buttons::OK, Icon::None, "Record Add");
        return;
    }
    const std::string granted = text::trim(txtTAVLoanDate.text());
    if (granted.empty()) {
        ui().msgBox(messages::kDateBlank, Buttons::OK, Icon::Exclamation, "Date Granted");
        txtTAVLoanDate.setFocus();
        return;
    }
    // Checked as Enter checks it, however the field was left: a real date, not after today. Only a
    // whole mmddyy is expanded; a shorter run of digits is no date here.
    const bool wholeDate = text::length(granted) == 6 && text::isNumeric(granted) &&
                           granted.find_first_not_of("0123456789") == std::string::npos;
    const std::string expanded = wholeDate ? ExpandDate(granted) : granted;
    if (expanded != granted) txtTAVLoanDate.setText(expanded);
    const platform::DateTime now = context_.clock.now();
    const bool grantedValid = IsLoanDateValid(expanded, {now.year, now.month, now.day}) == DateCheck::Valid;
    const std::optional<text::Date> grantedDate = grantedValid ? text::parseDate(expanded) : std::nullopt;
    if (!grantedDate) {
        ui().msgBox(messages::kInvalidLoanDate, Buttons::OK, Icon::Exclamation, "Date Granted");
        txtTAVLoanDate.setFocus();
        return;
    }
    std::string remarkDateToStore;
    const std::string remark = upperTrim(txtTAVRemarks);
    if (!remark.empty()) {
        const std::string typed = text::trim(txtRemDate.text());
        if (typed.empty()) {
            ui().msgBox(messages::kRemDateBlank, Buttons::OK, Icon::Exclamation, lblRemDate.caption);
            txtRemDate.setFocus();
            return;
        }
        if (!IsDateText(typed)) ui().msgBox(messages::kErrorOnDate);
        // Stored as MM/DD/YY like every other date of the table, never as a cut of the typed text.
        const std::optional<text::Date> date = IsDateText(typed) ? remarkDate(typed) : std::nullopt;
        if (!date) {
            ui().msgBox(messages::kInvalidRemDate);
            return;
        }
        remarkDateToStore = storedDate(*date);
    }
    if (loantype.empty()) {
        ui().msgBox(messages::kLoanTypeBlank, Buttons::OK, Icon::None, caption);
        txtTAVLoanTyp.setFocus();
        return;
    }
    NewLoan loan{korno,
                 upperTrim(txtTAVGivenName),
                 upperTrim(txtTAVMidInit),
                 upperTrim(txtTAVSurName),
                 loantype,
                 storedDate(*grantedDate),
                 {},
                 {},
                 {},
                 remark,
                 remarkDateToStore};
    if (!readAmount(txtTAVLoanAmt, AmountField::LoanAmount, messages::kLoanAmtNotNumeric, loan.loanamount) ||
        !readAmount(txtTAVPenAmt, AmountField::Penalty, messages::kPenAmtNotNumeric, loan.penaltyamount) ||
        !readAmount(txtTAVAmtPaid, AmountField::AmountPaid, messages::kAmtPaidNotNumeric, loan.amountpaid))
        return;

    const ChangeResult result = addLoan(cnData_, loan);
    if (result.kind == Kind::Duplicate) {
        ui().msgBox(messages::kAlreadyExists, Buttons::OK, Icon::None, "Record Add");
        return;
    }
    if (result.kind != Kind::Done) {
        ui().msgBox(messages::kInvalidProcess + result.message + " " + std::to_string(result.code));
        return;
    }
    try {
        compSum();
        LockEntryFields();
        ClearFields();
        ui().msgBox(messages::kAdded);
        rsFind_ = store::LoanWalk::allRowsAt(cnData_, korno, result.rowid);
        refreshSums();
    } catch (const std::exception& e) {
        ui().msgBox(messages::kInvalidProcess + std::string(e.what()));
        return;
    }
    SetBrowseState();
    ShowAmounts();
    if (ui().msgBox(messages::kAddAnother, Buttons::YesNo, Icon::None, "Commit Confirm") == Answer::Yes) {
        strMode_ = Mode::None;
        cmdTAVUpdate.press();
    } else {
        cmdTAVFind.enabled = true;
        cmdTAVFind.setFocus();
        strMode_ = Mode::None;
        txtRemDate.maxLength = 6;
    }
}

void frmFileUpdate::cmdUpdate_Click() {
    store::Session& s = context_.session;
    try {
        reopenAll();
        if (strMode_ == Mode::None || strMode_ == Mode::Add) {
            ClearFields();
            fraUpdateFields.enabled = true;
            txtKORNo.setFocus();
            txtKORNo.locked = false;
            txtTAVRemarks.enabled = true;
            txtRemDate.enabled = true;
            strMode_ = Mode::Update;
            cmdFileUpdExit.caption = "&Back";
            for (forms::TextBox* box : {&txtTAVGivenName, &txtTAVSurName, &txtTAVMidInit, &txtTAVLoanTyp,
                                        &txtTAVLoanDate, &txtTAVLoanAmt})
                box->enabled = false;
            txtTAVPenAmt.enabled = true;
            txtTAVAmtPaid.enabled = true;
            return;
        }
        if (text::trim(txtKORNo.text()).empty()) {
            fraUpdateFields.enabled = true;
            txtKORNo.setFocus();
            for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
                box->enabled = true;
            strMode_ = Mode::Update;
            return;
        }
        if (findTypedMember()) return;
        const LoanKey key{text::trim(s.loanRec.kornoText), upperTrim(txtTAVLoanTyp),
                          text::trim(txtTAVLoanDate.text())};
        if (!loanRowExists(cnData_, key)) {
            ui().msgBox(messages::kNoSuchRow);
        } else {
            for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
                box->enabled = true;
            store::ValidateField(s, store::FieldCheck::KorNo, txtKORNo.text(),
                                 [this] { txtKORNo.setFocus(); });
            const bool korValid = s.validFlag;
            store::ValidateField(s, store::FieldCheck::LoanType, txtTAVLoanTyp.text(),
                                 [this] { txtTAVLoanTyp.setFocus(); });
            s.validFlag = s.validFlag && korValid;
            text::Money penalty, paid;
            if (s.validFlag &&
                readAmount(txtTAVPenAmt, AmountField::Penalty, messages::kPenAmtNotNumeric, penalty) &&
                readAmount(txtTAVAmtPaid, AmountField::AmountPaid, messages::kAmtPaidNotNumeric, paid) &&
                remarkDateAccepted()) {
                if (ui().msgBox(messages::kDetailsCorrect, Buttons::YesNo, Icon::None, "Update Confirm") !=
                    Answer::Yes) {
                    txtKORNo.setFocus();
                    return;
                }
                // A failed change ends the handling: the row and the totals stay as they were.
                if (!UpdateLoanRow(key.korno, key.loantype, key.dategranted, penalty, paid)) return;
                hideRemarkDate();
                if (ui().msgBox(messages::kUpdateAnother, Buttons::YesNo, Icon::None, "Update") ==
                    Answer::Yes) {
                    ClearFields();
                    cmdTAVPrevRec.enabled = false;
                    cmdTAVNextRec.enabled = false;
                    strMode_ = Mode::Update;
                    txtKORNo.setFocus();
                } else {
                    strMode_ = Mode::None;
                    ClearFields();
                    for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks})
                        box->enabled = false;
                    fraUpdateFields.enabled = false;
                    cmdTAVPrevRec.enabled = false;
                    cmdFileUpdExit.setFocus();
                    cmdFileUpdExit.press();
                }
            }
        }
        refreshSums();
        ShowAmounts();
    } catch (const std::exception& e) {
        ui().msgBox(messages::kInvalidProcess + std::string(e.what()));
    }
}

bool frmFileUpdate::UpdateLoanRow(const std::string& korno, const std::string& loantype,
                                  const std::string& dategranted, const text::Money& penalty,
                                  const text::Money& paid) {
    store::LoanRec& rec = context_.session.loanRec;
    rec.surname = text::trim(txtTAVSurName.text());
    rec.givenname = text::trim(txtTAVGivenName.text());
    rec.midinit = text::trim(txtTAVMidInit.text());
    rec.loantype = txtTAVLoanTyp.text();
    rec.dategranted = txtTAVLoanDate.text();
    rec.loanamount = text::toNumber(txtTAVLoanAmt.text()).value_or(rec.loanamount);
    rec.penaltyamount = penalty.toDouble();
    rec.amountpaid = paid.toDouble();
    rec.remarks = text::left(txtTAVRemarks.text(), 1);

    const Payment payment{penalty, paid, text::trim(rec.remarks), text::trim(txtRemDate.text())};
    const ChangeResult result = updateLoan(cnData_, {korno, loantype, dategranted}, payment);
    if (result.kind == Kind::NotFound) ui().msgBox(messages::kNoSuchRow);
    if (result.kind == Kind::Failed) {
        ui().msgBox(messages::kInvalidProcess + result.message);
        return false;
    }
    if (result.kind == Kind::Done)
        rsFind_ = store::LoanWalk::allRowsAt(cnData_, korno, result.rowid);
    else
        reopenAll();
    compSum();
    txtSummPen.setText(text::plainNumber(context_.session.totPenalty.toDouble()));
    txtSummAmtPd.setText(text::plainNumber(context_.session.totAmtPaid.toDouble()));
    ShowAmounts();
    return true;
}

void frmFileUpdate::cmdTAVDelRec_Click() {
    store::Session& s = context_.session;
    const LoanKey key{text::trim(s.loanRec.kornoText), upperTrim(txtTAVLoanTyp),
                      text::trim(txtTAVLoanDate.text())};
    if (strMode_ != Mode::Delete) {
        strMode_ = Mode::Delete;
        ClearFields();
        fraUpdateFields.enabled = true;
        for (forms::TextBox* box : {&txtTAVAmtPaid, &txtTAVPenAmt, &txtTAVRemarks, &txtRemDate})
            box->enabled = false;
        txtKORNo.locked = false;
        txtKORNo.setFocus();
        cmdFileUpdExit.caption = "&Back";
        return;
    }
    if (text::trim(txtKORNo.text()).empty()) {
        fraUpdateFields.enabled = true;
        txtKORNo.setFocus();
        return;
    }
    if (findTypedMember()) return;
    try {
        if (loanRowExists(cnData_, key)) {
            if (ui().msgBox(messages::kSure, Buttons::YesNo, Icon::None, "Delete Confirm") != Answer::Yes) {
                ClearFields();
                txtKORNo.selectAll();
                txtKORNo.setFocus();
                return;
            }
            const ChangeResult result = deleteLoan(cnData_, key);
            if (result.kind == Kind::Failed) {
                ui().msgBox(std::to_string(result.code) + " " + result.message, Buttons::OK, Icon::Critical,
                            "Error");
                return;
            }
            ui().msgBox(messages::kDeleted);
            rsFind_ = store::LoanWalk::allRowsAt(cnData_, key.korno, result.rowid);
            txtSummEE.setText(std::to_string(rsFind_.recordCount()));
            refreshSums();
            ShowAmounts();
            ClearFields();
            if (rsFind_.recordCount() > 0) {
                if (ui().msgBox(messages::kDeleteAnother, Buttons::YesNo, Icon::None, "Delete") ==
                    Answer::Yes) {
                    txtKORNo.selectAll();
                    txtKORNo.setFocus();
                } else {
                    strMode_ = Mode::None;
                    cmdTAVDelRec.setFocus();
                    cmdFileUpdExit.press();
                }
            }
            return;
        }
        if (ui().msgBox(messages::kNotFoundDeleteAnother, Buttons::YesNo, Icon::None, "Delete") ==
            Answer::Yes) {
            ClearFields();
            cmdTAVDelRec.press();
        } else {
            strMode_ = Mode::None;
            ClearFields();
            reopenAll();
            cmdTAVDelRec.setFocus();
        }
    } catch (const std::exception& e) {
        ui().msgBox(e.what(), Buttons::OK, Icon::Critical, "Error");
    }
}

}  // namespace tav::update
