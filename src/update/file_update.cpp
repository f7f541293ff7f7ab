#include "update/file_update.h"

#include "forms/ui.h"
#include "shell/screens.h"
#include "store/kor.h"
#include "store/loan_rec.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/totals.h"
#include "text/mask.h"
#include "text/strings.h"
#include "update/loan_changes.h"
#include "update/update_messages.h"

namespace tav::update {

using forms::Buttons;
using forms::Icon;

namespace {

constexpr std::uint32_t kSummaryBackColor = 0x00C00000;  // dark blue

constexpr const char* kLoanAmtMask = "#,###,###0.00";
constexpr const char* kAmountMask = "##,###,##0.00";
constexpr const char* kGrandTotalMask = "#,###,###,##0.00";
constexpr const char* kCountMask = "##,##0";
using store::kKorMask;

constexpr int kButtonTop = 7560;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 495;

}  // namespace

void openFileUpdate(shell::Context& context, const FileUpdateOpening& opening) {
    auto& form = context.screens.get<frmFileUpdate>();
    form.load();
    if (!form.isLoaded()) return;
    form.caption = opening.caption;
    form.header.lblMainSysDate.caption = opening.date;
    form.header.lblMainTime.caption = opening.month;
    form.header.lblMainHeader.caption = opening.name;
    form.header.Label4.caption = opening.address;
    form.showModal();
}

frmFileUpdate::frmFileUpdate(shell::Context& context) : Form(context.ui, "frmFileUpdate"), context_(context) {
    width = 11340;
    // As tall as the File Maintenance menu that opens it, so it covers that menu whole.
    height = 8820;
    borderStyle = forms::BorderStyle::FixedDialog;
    lblNotForSale.move(240, 1500, 1800, 255);
    shell::placeScreenTitle(Label2);

    // Inside a frame, positions count from its corner.
    frmSummary.move(240, 2640, 3960, 2520);
    frmSummary.enabled = false;
    int top = 420;
    int tab = 20;
    for (auto [label, box] :
         {std::pair{&lblSummUpdt0, &txtSummEE}, std::pair{&lblSummUpdt1, &txtSummPen},
          std::pair{&lblSummUpdt2, &txtSummAmtPd}, std::pair{&lblSummUpdt3, &txtSummGrndTot}}) {
        label->container = &frmSummary;
        label->move(120, top + 45, 1560, 285);
        box->container = &frmSummary;
        box->move(1700, top, 2100, 345);
        box->alignment = forms::Align::Right;
        box->bold = true;
        box->tabIndex = tab++;
        top += 500;
    }
    for (forms::TextBox* field : {&txtSummEE, &txtSummPen, &txtSummAmtPd, &txtSummGrndTot})
        field->backColor = kSummaryBackColor;
    txtSummEE.maxLength = 6;
    txtSummPen.maxLength = 14;
    txtSummAmtPd.maxLength = 14;
    txtSummGrndTot.maxLength = 13;

    fraUpdateFields.move(4440, 2640, 6660, 4740);
    fraUpdateFields.enabled = false;
    struct Row {
        forms::Label* label;
        forms::TextBox* box;
        int maxLength;
        int width;
        int tabIndex;
    };
    const Row rows[] = {{&lblKORNo, &txtKORNo, 10, 1500, 1},
                        {&lblSurName, &txtTAVSurName, 15, 2400, 2},
                        {&lblGivenName, &txtTAVGivenName, 15, 2400, 3},
                        {&lblMidInit, &txtTAVMidInit, 2, 500, 8},
                        {&lblLoanTyp, &txtTAVLoanTyp, 1, 400, 4},
                        {&lblLoanDate, &txtTAVLoanDate, 6, 1300, 10},
                        {&lblLoanAmt, &txtTAVLoanAmt, 9, 1500, 5},
                        {&lblPenAmt, &txtTAVPenAmt, 9, 1500, 6},
                        {&lblAmtPaid, &txtTAVAmtPaid, 9, 1500, 7},
                        {&lblRemarks, &txtTAVRemarks, 20, 2400, 9},
                        {&lblRemDate, &txtRemDate, 10, 1300, 11}};
    top = 240;
    for (const Row& row : rows) {
        row.label->container = &fraUpdateFields;
        row.label->move(120, top + 45, 2400, 285);
        row.box->container = &fraUpdateFields;
        row.box->move(2640, top, row.width, 345);
        row.box->maxLength = row.maxLength;
        row.box->tabIndex = row.tabIndex;
        top += 400;
    }
    lblRemDate.move(120, rows[10].box->geometry.top + 45, 1560, 285);
    lblRemDate2.container = &fraUpdateFields;
    lblRemDate2.move(1700, rows[10].box->geometry.top + 45, 900, 285);
    txtRemDate.visible = false;

    for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp,
                                &txtTAVLoanDate, &txtTAVLoanAmt}) {
        box->enabled = false;
        box->locked = true;
    }
    for (forms::TextBox* box : {&txtTAVLoanAmt, &txtTAVPenAmt, &txtTAVAmtPaid}) {
        box->alignment = forms::Align::Right;
        box->setText("0.00");
    }

    int buttonTab = 32;
    for (forms::Button* b : {&cmdTAVUpdate, &cmdUpdate, &cmdTAVDelRec, &cmdTAVFind, &cmdFileUpdExit,
                             &cmdTAVNextRec, &cmdTAVPrevRec}) {
        b->move(0, kButtonTop, kButtonWidth, kButtonHeight);
        b->tabIndex = buttonTab++;
    }
    setButtonLayout(1200, 3030, 4860, 6690);
    cmdTAVNextRec.visible = false;
    cmdTAVPrevRec.visible = false;
    // Leaving a field for the exit button runs no field check: Cancel and Back always work.
    cmdFileUpdExit.causesValidation = false;

    cmdTAVNextRec.Click = [this] { cmdTAVNextRec_Click(); };
    cmdTAVPrevRec.Click = [this] { cmdTAVPrevRec_Click(); };
    cmdTAVFind.Click = [this] { cmdTAVFind_Click(); };
    cmdFileUpdExit.Click = [this] { cmdFileUpdExit_Click(); };
    cmdTAVUpdate.Click = [this] { cmdTAVUpdate_Click(); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdTAVDelRec.Click = [this] { cmdTAVDelRec_Click(); };
    txtKORNo.GotFocus = [this] { txtKORNo_GotFocus(); };
    txtKORNo.Click = [this] { txtKORNo_GotFocus(); };
    txtKORNo.KeyDown = [this](int& k, int s) { txtKORNo_KeyDown(k, s); };
    txtKORNo.KeyPress = [this](int& k) { txtKORNo_KeyPress(k); };
    wireDataFields();
}

void frmFileUpdate::Form_Load() {
    try {
        cnData_ = store::openLoanDatabase(context_.session.folders.program);
        compSum();
        if (context_.session.totEECount == 0) ui().msgBox(messages::kEmptyTable);
        ShowAmounts();
        rsFind_ = allLoans(cnData_);
    } catch (const std::exception& e) {
        ui().msgBox(messages::kNoDatabase + std::string(e.what()), Buttons::OK, Icon::Critical);
        unload();
    }
}

void frmFileUpdate::Form_Unload(bool&) {
    rsFind_ = {};
    cnData_.close();
}

void frmFileUpdate::compSum() {
    store::Session& s = context_.session;
    store::keepTotals(s, store::loanTotals(cnData_));
    txtSummEE.setText(s.totEECountText);
    if (s.totEECount == 0) {
        for (forms::Button* b : {&cmdTAVNextRec, &cmdTAVPrevRec, &cmdUpdate, &cmdTAVDelRec})
            b->enabled = false;
    }
}

void frmFileUpdate::ShowAmounts() {
    const store::Session& s = context_.session;
    txtTAVLoanAmt.setText(text::formatText(txtTAVLoanAmt.text(), kLoanAmtMask));
    txtTAVPenAmt.setText(text::formatText(txtTAVPenAmt.text(), kAmountMask));
    txtTAVAmtPaid.setText(text::formatText(txtTAVAmtPaid.text(), kAmountMask));
    txtSummPen.setText(text::formatMoney(s.totPenalty, kAmountMask));
    txtSummAmtPd.setText(text::formatMoney(s.totAmtPaid, kAmountMask));
    txtSummGrndTot.setText(text::formatMoney(s.grandTotal, kGrandTotalMask));
    txtSummEE.setText(text::formatText(txtSummEE.text(), kCountMask));
}

// The totals after a change: the sums only; the count follows at the next compSum.
void frmFileUpdate::refreshSums() {
    store::Session& s = context_.session;
    const store::LoanTotals totals = store::loanTotals(cnData_);
    s.totPenalty = totals.penalty;
    s.totAmtPaid = totals.amountPaid;
    s.grandTotal = s.totPenalty + s.totAmtPaid;
}

void frmFileUpdate::reopenAll() { rsFind_ = allLoans(cnData_); }

void frmFileUpdate::ClearFields() {
    txtKORNo.setText("");
    txtKORNo.maxLength = 10;
    for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp,
                                &txtTAVLoanDate, &txtTAVRemarks, &txtRemDate})
        box->setText("");
    for (forms::TextBox* box : {&txtTAVLoanAmt, &txtTAVPenAmt, &txtTAVAmtPaid}) box->setText("0.00");
    // Emptied for a new entry: an empty name or loan type is only refused once it was typed.
    surnameChanged_ = false;
    loanTypeChanged_ = false;
}

void frmFileUpdate::setButtonLayout(int update, int updateRow, int del, int find, int next, int prev) {
    cmdTAVUpdate.geometry.left = update;
    cmdUpdate.geometry.left = updateRow;
    cmdTAVDelRec.geometry.left = del;
    cmdTAVFind.geometry.left = find;
    cmdFileUpdExit.geometry.left = 8520;
    if (next >= 0) cmdTAVNextRec.geometry.left = next;
    if (prev >= 0) cmdTAVPrevRec.geometry.left = prev;
}

void frmFileUpdate::SetBrowseState() {
    for (forms::Button* b : {&cmdTAVNextRec, &cmdTAVPrevRec, &cmdUpdate, &cmdTAVDelRec}) b->enabled = true;
    cmdTAVUpdate.caption = "&Add";
    cmdFileUpdExit.caption = "&Exit";
    for (forms::TextBox* box :
         {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp, &txtTAVLoanDate, &txtTAVLoanAmt})
        box->enabled = false;
}

void frmFileUpdate::SetAddState() {
    for (forms::Button* b : {&cmdTAVNextRec, &cmdTAVPrevRec, &cmdTAVFind, &cmdUpdate, &cmdTAVDelRec})
        b->enabled = false;
    cmdTAVUpdate.caption = "Commit";
    cmdFileUpdExit.caption = "Cancel";
    for (forms::TextBox* box : {&txtTAVLoanAmt, &txtTAVPenAmt, &txtTAVAmtPaid}) box->setText("0.00");
    txtTAVRemarks.setText("");
}

void frmFileUpdate::UnlockEntryFields() {
    for (forms::TextBox* box :
         {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp, &txtTAVLoanDate, &txtTAVLoanAmt})
        box->locked = false;
    txtRemDate.visible = false;
    lblRemDate2.visible = false;
    lblRemDate.visible = false;
}

void frmFileUpdate::LockEntryFields() {
    for (forms::TextBox* box :
         {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp, &txtTAVLoanDate})
        box->locked = true;
    const std::string remark = text::toUpper(text::trim(txtTAVRemarks.text()));
    const bool shown = remark == "H" || remark == "T";
    txtRemDate.visible = shown;
    lblRemDate.visible = shown;
    lblRemDate2.visible = shown;
}

void frmFileUpdate::hideRemarkDate() {
    lblRemDate.visible = false;
    lblRemDate2.visible = false;
    txtRemDate.visible = false;
}

void frmFileUpdate::MoveRecord(int step) {
    if (step == 3 && !rsFind_.eof()) rsFind_.moveNext();
    if (step == 4 && !rsFind_.bof()) rsFind_.movePrevious();
    store::LoadLoanRec(context_.session.loanRec, rsFind_, [this] { hideRemarkDate(); });
}

void frmFileUpdate::cmdTAVNextRec_Click() {
    MoveRecord(3);
    if (rsFind_.eof()) {
        ui().msgBox(messages::kEndOfFile);
        cmdTAVNextRec.enabled = false;
        return;
    }
    cmdTAVPrevRec.enabled = true;
    ShowLoanRec();
}

void frmFileUpdate::cmdTAVPrevRec_Click() {
    cmdTAVNextRec.enabled = true;
    MoveRecord(4);
    if (rsFind_.bof()) {
        ui().msgBox(messages::kBeginningOfFile);
        cmdTAVPrevRec.enabled = false;
        return;
    }
    ShowLoanRec();
}

void frmFileUpdate::ShowLoanRec() {
    const store::LoanRec& rec = context_.session.loanRec;
    txtKORNo.maxLength = 12;
    txtTAVSurName.setText(rec.surname);
    txtTAVGivenName.setText(rec.givenname);
    txtTAVMidInit.setText(rec.midinit);
    txtTAVLoanTyp.setText(rec.loantype);
    txtTAVLoanDate.maxLength = 10;
    txtTAVLoanDate.setText(rec.dategranted);
    txtTAVLoanAmt.setText(text::plainNumber(rec.loanamount));
    txtTAVPenAmt.setText(text::plainNumber(rec.penaltyamount));
    txtTAVAmtPaid.setText(text::plainNumber(rec.amountpaid));
    txtRemDate.setText(rec.dateremark);
    if (strMode_ != Mode::Add) {
        txtRemDate.maxLength = 10;
        txtTAVLoanDate.maxLength = 10;
    } else {
        txtRemDate.maxLength = 6;
    }
    ShowAmounts();
    ShowRemarkDate();
    txtTAVRemarks.setText(context_.session.loanRec.remarks);
    txtKORNo.setText(text::formatText(rec.korno, kKorMask));
}

void frmFileUpdate::ShowRemarkDate() {
    store::LoanRec& rec = context_.session.loanRec;
    rec.remarks = text::trim(rec.remarks);
    const std::string upper = text::toUpper(rec.remarks);
    if (upper == "H") {
        lblRemDate.caption = "Hire Date";
    } else if (upper == "T") {
        lblRemDate.caption = "Termination Date";
    } else {
        rec.remarks.clear();
        lblRemDate.caption.clear();
    }
    if (rec.remarks.empty()) {
        txtRemDate.visible = false;
        lblRemDate.visible = false;
        return;
    }
    if (strMode_ == Mode::Add && text::trim(txtRemDate.text()).empty()) {
        rec.dateremark.clear();
        txtRemDate.maxLength = 6;
    } else {
        txtRemDate.maxLength = 10;
        rec.dateremark = txtRemDate.text();
    }
    txtRemDate.setText(rec.dateremark);
    txtRemDate.visible = true;
    lblRemDate.visible = true;
    lblRemDate2.visible = true;
}

void frmFileUpdate::cmdTAVFind_Click() {
    fraUpdateFields.enabled = true;
    for (forms::TextBox* box : {&txtTAVPenAmt, &txtTAVAmtPaid, &txtTAVRemarks, &txtRemDate})
        box->enabled = false;
    cmdTAVNextRec.visible = true;
    cmdTAVPrevRec.visible = true;
    cmdFileUpdExit.caption = "&Back";
    for (forms::Button* b : {&cmdTAVDelRec, &cmdUpdate, &cmdTAVUpdate}) b->enabled = false;
    setButtonLayout(3360, 4680, 6000, 7320, 600, 1920);
    cmdTAVNextRec.enabled = false;
    cmdTAVPrevRec.enabled = false;
    hideRemarkDate();
    ClearFields();
    strMode_ = Mode::Search;
    txtKORNo.setFocus();
    txtKORNo.locked = false;
}

void frmFileUpdate::cmdFileUpdExit_Click() {
    const std::string& exit = cmdFileUpdExit.caption;
    if (exit == "&Exit") {
        closeScreen();
    } else if (exit == "Cancel") {
        cmdTAVUpdate.caption = "&Add";
        txtKORNo.locked = true;
        for (forms::TextBox* box : {&txtTAVSurName, &txtTAVGivenName, &txtTAVMidInit, &txtTAVLoanTyp,
                                    &txtTAVLoanDate, &txtTAVLoanAmt})
            box->enabled = false;
        for (forms::Button* b : {&cmdTAVNextRec, &cmdTAVPrevRec, &cmdTAVFind, &cmdUpdate, &cmdTAVDelRec})
            b->enabled = true;
        cmdFileUpdExit.caption = "&Exit";
        strMode_ = Mode::None;
        ClearFields();
    } else if (exit == "&Back") {
        if (strMode_ == Mode::Search) reopenAll();
        strMode_ = Mode::None;
        cmdTAVNextRec.visible = false;
        cmdTAVPrevRec.visible = false;
        for (forms::Button* b : {&cmdTAVDelRec, &cmdUpdate, &cmdTAVUpdate}) b->enabled = true;
        cmdFileUpdExit.caption = "&Exit";
        setButtonLayout(1320, 3150, 4980, 6810);
        ClearFields();
    }
}

void frmFileUpdate::closeScreen() {
    strMode_ = Mode::None;
    hide();
    unload();
}

}  // namespace tav::update
