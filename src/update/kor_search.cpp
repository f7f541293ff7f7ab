// The KOR-number field and the member search.
#include "forms/keys.h"
#include "forms/ui.h"
#include "store/database.h"
#include "store/kor.h"
#include "store/loan_rec.h"
#include "store/session.h"
#include "text/mask.h"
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
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Up;

namespace {

using store::kKorMask;

// The import stores the agency's numbers as they come, check digit or not; whatever the table
// holds, the screen must be able to open.
bool tableHolds(store::Database& db, const std::string& korno) {
    store::Statement query = db.prepare("SELECT 1 FROM tavtrndat WHERE korno = ? LIMIT 1");
    query.bind(1, korno);
    return query.step();
}

int errorNumber(const std::exception& e) {
    const auto* db = dynamic_cast<const store::DbError*>(&e);
    return db != nullptr ? db->code() : 0;
}

}  // namespace

void frmFileUpdate::txtKORNo_GotFocus() { txtKORNo.selectAll(); }

// Down and Up page only when their button could be clicked.
void frmFileUpdate::txtKORNo_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
        case Down:
        case Up: {
            if (strMode_ == Mode::Add) return;
            txtTAVLoanDate.maxLength = 8;
            forms::Button& button = KeyCode == Down ? cmdTAVNextRec : cmdTAVPrevRec;
            if (button.isEnabled() && button.isVisible()) button.press();
            return;
        }
        case Return:
            switch (strMode_) {
                case Mode::Search:
                    return;
                case Mode::Add:
                    txtTAVLoanTyp.setFocus();
                    return;
                case Mode::Delete:
                    cmdTAVDelRec.setFocus();
                    return;
                case Mode::Update:
                    korEnter();
                    if (!isLoaded()) return;
                    txtTAVPenAmt.selectAll();
                    for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
                        box->enabled = true;
                    if (context_.session.korLoanCount != 0) txtTAVPenAmt.setFocus();
                    return;
                case Mode::None:
                    cmdTAVFind.setFocus();
                    return;
            }
            return;
        case Escape:
            cmdFileUpdExit.press();
            return;
        default:
            return;
    }
}

void frmFileUpdate::txtKORNo_KeyPress(int& KeyAscii) {
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeScreen();
    } else if (KeyAscii == Return) {
        KeyAscii = 0;
        korEnter();
    } else {
        txtKORNo.maxLength = 10;
    }
}

void frmFileUpdate::korEnter(bool newNumber) {
    store::Session& s = context_.session;
    try {
        const std::string before = undashedKorNo(txtKORNo.text());
        txtKORNo.maxLength = 12;
        txtKORNo.setText(text::formatText(txtKORNo.text(), kKorMask));
        const std::string shown = txtKORNo.text();
        const std::string korno = text::length(shown) < 11 ? shown : undashedKorNo(shown);
        if (!shown.empty() && !text::isNumeric(korno)) {
            ui().msgBox(messages::kNotNumeric, Buttons::OK, Icon::Critical, "Error");
            txtKORNo.setFocus();
            return;
        }
        if (!korno.empty()) {
            // A new member still needs a valid number: in ADD the check digit is always tested.
            if (!store::IsValidKORNo(korno) &&
                (strMode_ == Mode::Add || text::length(korno) != 10 || !tableHolds(cnData_, korno))) {
                ui().msgBox(messages::kBadCheckDigit, Buttons::OK, Icon::Critical, "Error");
                txtKORNo.setFocus();
                return;
            }
            txtKORNo.setText(text::formatText(korno, kKorMask));
            if (korno != before || newNumber) {
                FindKORNo(korno);
                if (!isLoaded()) return;
                if (strMode_ == Mode::Delete || strMode_ == Mode::Update) {
                    if (s.korLoanCount < 2) {
                        cmdTAVNextRec.enabled = false;
                        cmdTAVPrevRec.enabled = false;
                        if (s.korLoanCount == 0) {
                            txtKORNo.setFocus();
                            return;
                        }
                    } else {
                        cmdTAVNextRec.visible = true;
                        cmdTAVPrevRec.visible = true;
                        cmdTAVPrevRec.enabled = false;
                        // In DELETE too the member's further rows can be paged to and
                        // deleted, as in UPDATE.
                        if (strMode_ == Mode::Delete) cmdTAVNextRec.enabled = true;
                        cmdFileUpdExit.caption = "&Back";
                        cmdUpdate.enabled = true;
                        cmdTAVUpdate.enabled = false;
                        setButtonLayout(3360, 4680, 6000, 7320, 600, 1920);
                    }
                }
            } else {
                blnLoaded_ = true;
            }
            if (strMode_ == Mode::Search) {
                txtTAVPenAmt.enabled = false;
                txtTAVAmtPaid.enabled = false;
                cmdTAVFind.setFocus();
                return;
            }
        }
        ShowRemarkDate();
        txtKORNo.maxLength = 12;
        switch (strMode_) {
            case Mode::None:
                cmdTAVFind.setFocus();
                break;
            case Mode::Update:
                if (blnLoaded_) {
                    txtTAVPenAmt.selectAll();
                    txtTAVPenAmt.setFocus();
                } else {
                    txtKORNo.setFocus();
                }
                break;
            case Mode::Add:
                txtTAVSurName.selectAll();
                break;
            case Mode::Search:
            case Mode::Delete:
                break;
        }
    } catch (const std::exception& e) {
        ui().msgBox(messages::kSupport + std::string(e.what()));
    }
}

void frmFileUpdate::clearNotFound() {
    store::Session& s = context_.session;
    cmdTAVNextRec.enabled = false;
    cmdTAVPrevRec.enabled = false;
    for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit}) box->enabled = false;
    for (forms::TextBox* box :
         {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp, &txtTAVRemarks, &txtTAVLoanDate})
        box->setText("");
    for (forms::TextBox* box : {&txtTAVLoanAmt, &txtTAVPenAmt, &txtTAVAmtPaid}) box->setText("0.00");
    txtRemDate.visible = false;
    lblRemDate.visible = false;
    s.loanRec = store::LoanRec{};
    surnameChanged_ = false;
    loanTypeChanged_ = false;
    blnLoaded_ = false;
    s.korLoanCount = 0;
}

// The first of the member's rows, as stored.
void frmFileUpdate::showFoundRow() {
    txtTAVLoanDate.maxLength = 10;
    txtTAVGivenName.setText(rsFind_.field("givenname").asText());
    txtTAVMidInit.setText(rsFind_.field("midinit").asText());
    txtTAVLoanTyp.setText(rsFind_.field("loantype").asText());
    txtTAVLoanDate.setText(rsFind_.field("dategranted").asText());
    txtTAVRemarks.setText(rsFind_.field("remarks").asText());
    txtTAVSurName.setText(rsFind_.field("surname").asText());
    txtTAVPenAmt.setText(text::formatNumber(rsFind_.field("penaltyamount").asDouble(), "###,##0.00"));
    txtTAVAmtPaid.setText(text::formatNumber(rsFind_.field("amountpaid").asDouble(), "#,###,##0.00"));
    txtTAVLoanAmt.setText(text::formatNumber(rsFind_.field("loanamount").asDouble(), "###,##0.00"));

    const std::string remark = text::toUpper(text::trim(rsFind_.field("remarks").asText()));
    if (remark.empty()) {
        hideRemarkDate();
        return;
    }
    lblRemDate.caption = remark == "H"   ? "Hire Date"
                         : remark == "T" ? "Termination Date"
                                         : lblRemDate.caption;
    context_.session.loanRec.dateremark = rsFind_.field("dateremark").asText();
    txtRemDate.visible = true;
    lblRemDate.visible = true;
    lblRemDate2.visible = true;
    txtRemDate.maxLength = 10;
    txtRemDate.setText(rsFind_.field("dateremark").asText());
}

void frmFileUpdate::FindKORNo(const std::string& korno) {
    store::Session& s = context_.session;
    try {
        if (strMode_ != Mode::Add && strMode_ != Mode::Update && strMode_ != Mode::Delete)
            strMode_ = Mode::Search;
        rsFind_ = memberLoans(cnData_, korno);
        if (rsFind_.recordCount() == 0) {
            clearNotFound();
            switch (strMode_) {
                case Mode::Search:
                    if (ui().msgBox(messages::kSearchAnother, Buttons::YesNo, Icon::None, "Search") ==
                        Answer::Yes) {
                        txtKORNo.selectAll();
                        txtKORNo.setFocus();
                        return;
                    }
                    txtKORNo.setText("");
                    fraUpdateFields.enabled = false;
                    cmdFileUpdExit.press();
                    return;
                case Mode::Delete:
                    ui().msgBox(messages::kNotFound);
                    cmdTAVNextRec.enabled = false;
                    cmdTAVPrevRec.enabled = false;
                    txtKORNo.setFocus();
                    return;
                case Mode::Update:
                    ui().msgBox(messages::kNotFound);
                    txtKORNo.setText("");
                    txtKORNo.setFocus();
                    return;
                case Mode::Add:
                    if (ui().msgBox(messages::kAddThis, Buttons::YesNo, Icon::None, "Add Confirmation") ==
                        Answer::Yes) {
                        for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit})
                            box->enabled = true;
                        txtTAVSurName.setFocus();
                    } else {
                        txtKORNo.setText("");
                        txtKORNo.setFocus();
                    }
                    return;
                case Mode::None:
                    return;
            }
            return;
        }

        s.korLoanCount = static_cast<long>(rsFind_.recordCount());
        rsFind_.moveFirst();
        blnLoaded_ = true;
        showFoundRow();
        switch (strMode_) {
            case Mode::Add: {
                const std::string question = std::to_string(s.korLoanCount) + messages::kLoansExist;
                if (ui().msgBox(question, Buttons::YesNo, Icon::None, "Add Confirmation") == Answer::Yes) {
                    txtTAVSurName.selectAll();
                    for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit})
                        box->enabled = false;
                    txtTAVLoanTyp.setFocus();
                } else {
                    txtKORNo.setText("");
                    ClearFields();
                    txtKORNo.setFocus();
                    return;
                }
                break;
            }
            case Mode::Search:
                cmdTAVNextRec.enabled = true;
                txtKORNo.setFocus();
                break;
            case Mode::Update:
                cmdTAVNextRec.enabled = true;
                txtTAVPenAmt.enabled = true;
                txtTAVAmtPaid.enabled = true;
                txtTAVPenAmt.setFocus();
                break;
            case Mode::Delete:
            case Mode::None:
                break;
        }
        store::LoadLoanRec(s.loanRec, rsFind_, [this] { hideRemarkDate(); });
        if (strMode_ == Mode::Add) startNewLoan();
    } catch (const std::exception& e) {
        ui().msgBox(messages::kSupport + std::to_string(errorNumber(e)) + " " + e.what());
    }
}

}  // namespace tav::update
