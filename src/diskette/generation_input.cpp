/*
 * The receipt screen lays out its fields, moves the focus from field to field on Enter, and checks
 * the SBR date and amounts. On OK it stores the entries in the Session and compares the entered
 * amount and employee count with the loan table's grand total. Agreement sets balInd with the
 * agreed count and total and goes on by mode; disagreement clears balInd. receiptStands later
 * rechecks the table against those figures.
 */
#include "diskette/generation_input.h"

#include <exception>

#include "billing/bill_down.h"
#include "billing/rest_back.h"
#include "diskette/generation.h"
#include "diskette/generation_messages.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "shell/navigation.h"
#include "shell/screens.h"
#include "store/schema.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/money.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::diskette {

using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;

namespace {

constexpr int kFieldFontSize = 13;

}  // namespace

frmMainMenu::frmMainMenu(shell::Context& context) : Form(context.ui, "frmMainMenu"), context_(context) {
    caption = "KOR-TAV 2004";
    width = 7800;
    height = 4500;
    borderStyle = forms::BorderStyle::FixedDialog;

    Frame1.move(240, 120, 7320, 3420);
    int top = 300;
    // Pairs stack 600 apart from 300: number 300, date 900, amount 1500, reconciling 2100,
    // employees 2700; each label sits 60 below its field's top, and radDB and radCR line up beside
    // the amount and reconciling rows.
    for (auto [label, field] : {std::pair{&lblSBRNumber, &txtSBRNum}, std::pair{&lblSBRDate, &txtSBRDate},
                                std::pair{&lblSBRAmt, &txtSBRAmt}, std::pair{&lblReconAmt, &txtReconAmt},
                                std::pair{&lblNumEE, &txtNumEE}}) {
        label->container = &Frame1;
        label->move(240, top + 60, 2400, 285);
        field->container = &Frame1;
        field->move(2700, top, 2100, 420);
        field->fontSize = kFieldFontSize;
        top += 600;
    }
    for (forms::TextBox* amount : {&txtSBRAmt, &txtReconAmt, &txtNumEE})
        amount->alignment = forms::Align::Right;
    radDB.container = &Frame1;
    radDB.move(4980, 1500, 2200, 300);
    radCR.container = &Frame1;
    radCR.move(4980, 2100, 2200, 300);
    cmdOk.move(2160, 3720, 1400, 450);
    cmdCancel.move(4080, 3720, 1400, 450);

    txtSBRNum.maxLength = 8;
    txtSBRDate.maxLength = 8;
    txtSBRAmt.maxLength = 14;
    txtReconAmt.maxLength = 12;
    txtNumEE.maxLength = 12;
    txtSBRAmt.setText("0.00");
    txtReconAmt.setText("0.00");
    // The options stay hidden until a positive reconciling amount is entered
    // (txtReconAmt_KeyPress).
    showOptions(false);
    // Cancel leaves whatever the date field holds.
    cmdCancel.causesValidation = false;

    txtSBRNum.KeyPress = [this](int& k) { txtSBRNum_KeyPress(k); };
    txtSBRDate.GotFocus = [this] { txtSBRDate_GotFocus(); };
    txtSBRDate.KeyPress = [this](int& k) { txtSBRDate_KeyPress(k); };
    txtSBRDate.Validate = [this](bool& cancel) { txtSBRDate_Validate(cancel); };
    txtSBRAmt.GotFocus = [this] { txtSBRAmt_GotFocus(); };
    txtSBRAmt.KeyPress = [this](int& k) { txtSBRAmt_KeyPress(k); };
    txtReconAmt.GotFocus = [this] { txtReconAmt_GotFocus(); };
    txtReconAmt.KeyPress = [this](int& k) { txtReconAmt_KeyPress(k); };
    radDB.KeyPress = [this](int& k) { option_KeyPress(k); };
    radCR.KeyPress = [this](int& k) { option_KeyPress(k); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmMainMenu::Form_Load() {
    // Load resets the mode, so openGenerationInput must set it after load.
    mode = Mode::None;
    try {
        store::Database db = store::openLoanDatabase(context_.session.folders.program);
        // The employee count is the table's row count and cannot be edited; a failure to read it
        // shows the error and leaves the field as it was.
        txtNumEE.setText(std::to_string(loanRowCount(db)));
    } catch (const std::exception& e) {
        ui().msgBox(e.what());
    }
    txtNumEE.enabled = false;
    // Cleared on load; only cmdCancel_Click sets it, which tells the opener the entry was left.
    context_.session.canPressed = false;
}

void frmMainMenu::show(const Notice& notice) {
    ui().msgBox(notice.text, Buttons::OK, notice.icon, notice.title);
}

void frmMainMenu::showOptions(bool visible) {
    radDB.visible = visible;
    radCR.visible = visible;
}

void frmMainMenu::txtSBRNum_KeyPress(int& KeyAscii) {
    // Setting KeyAscii to 0 swallows the key. Escape acts as Cancel; Enter upper-cases the number
    // and moves on.
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        cmdCancel.press();
    } else if (KeyAscii == Return) {
        KeyAscii = 0;
        txtSBRNum.setText(text::toUpper(txtSBRNum.text()));
        txtSBRDate.setFocus();
    }
}

void frmMainMenu::txtSBRDate_GotFocus() {
    // 8 for typing mmddyyyy; an accepted date raises it to 10 so the slashed form written by
    // Validate fits.
    txtSBRDate.maxLength = 8;
    txtSBRDate.selectAll();
}

// An accepted date already shown as MM/DD/YYYY is read in that form, so Enter on it checks the
// same date again instead of misreading the slashes.
void frmMainMenu::txtSBRDate_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const DateCheck check = isValidSBRDate(txtSBRDate.text());
    if (check.notice) show(*check.notice);
    if (!check.valid) return;
    const std::optional<text::Date> date = sbrDate(txtSBRDate.text());
    const platform::DateTime now = context_.clock.now();
    // Today's date comes from the context clock; a later date keeps the focus here.
    if (date && *date > text::Date{now.year, now.month, now.day}) {
        ui().msgBox(messages::kFutureDate, Buttons::OK, Icon::Exclamation, "SBR Date");
        return;
    }
    txtSBRDate.maxLength = 10;
    txtSBRAmt.setFocus();
}

void frmMainMenu::txtSBRDate_Validate(bool& cancel) {
    const DateCheck check = isValidSBRDate(txtSBRDate.text());
    if (check.notice) show(*check.notice);
    if (check.valid) {
        // Only an 8-character entry is reformatted; a date already slashed stays as it is.
        if (text::length(txtSBRDate.text()) == 8) txtSBRDate.setText(reformatSBRDate(txtSBRDate.text()));
        return;
    }
    ui().msgBox(messages::kInvalidDate);
    // The field is emptied and cancel keeps the focus in it.
    txtSBRDate.setText("");
    cancel = true;
}

void frmMainMenu::txtSBRAmt_GotFocus() { txtSBRAmt.selectAll(); }

void frmMainMenu::txtSBRAmt_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    txtReconAmt.setFocus();
}

void frmMainMenu::txtReconAmt_GotFocus() {
    txtReconAmt.selectAll();
    // Taken from the trimmed text before it is formatted: "1234.5" is kept as netSBRAmt while the
    // field is reformatted with the "###,###,##0.00" pattern.
    netSBRAmt = text::trim(txtSBRAmt.text());
    txtSBRAmt.setText(text::formatText(txtSBRAmt.text(), "###,###,##0.00"));
}

void frmMainMenu::txtReconAmt_KeyPress(int& KeyAscii) {
    // Saved on every key, before the Enter test.
    context_.session.prevSBREECnt = txtNumEE.text();
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const std::optional<double> amount = text::toNumber(txtReconAmt.text());
    // A positive amount asks for Collection Fee or Misclassified Payment; zero or a negative
    // amount hides the options, and text that is not a number becomes "0".
    if (amount && *amount > 0) {
        showOptions(true);
        radDB.setFocus();
        return;
    }
    if (!amount) txtReconAmt.setText("0");
    showOptions(false);
    cmdOk.setFocus();
}

void frmMainMenu::option_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    cmdOk.setFocus();
}

std::optional<GrandTotal> frmMainMenu::getGrandTotal() {
    try {
        store::Database db = store::openLoanDatabase(context_.session.folders.program);
        const GrandTotal total = grandTotalOf(db);
        context_.session.totEECount = static_cast<long>(total.rows);
        return total;
    } catch (const std::exception&) {
        ui().msgBox(messages::kGrandTotalError);
        return std::nullopt;
    }
}

void frmMainMenu::cmdOk_Click() {
    store::Session& s = context_.session;
    txtNumEE.setText(text::formatText(txtNumEE.text(), "###,##0"));
    s.prevSBRNum = txtSBRNum.text();
    s.prevSBRAmt = text::formatText(text::trim(txtSBRAmt.text()), "#######0.00");
    numEE = text::trim(txtNumEE.text());
    const std::optional<double> recon = text::toNumber(txtReconAmt.text());
    // A zero or unreadable reconciling amount clears both options, so no earlier choice is saved
    // in prevradCR or prevradDB.
    if (!recon || *recon == 0) {
        radDB.setValue(false);
        radCR.setValue(false);
        showOptions(false);
    }
    s.prevSBRRecon = text::trim(txtReconAmt.text());
    s.prevradCR = radCR.value();
    s.prevradDB = radDB.value();
    s.prevSBRDate = txtSBRDate.text();

    // The amount compared is the one that stood when the reconciling-amount field last had the
    // focus; the totals are exact, so amounts equal to the cent agree whatever the number of rows.
    const std::optional<GrandTotal> total = getGrandTotal();
    // An unreadable grand total counts as disagreement. The message takes the chooser's caption
    // when that screen is loaded, else the default chooser title.
    if (!total || !receiptAgrees(netSBRAmt, numEE, *total)) {
        auto* chooser = context_.screens.find<billing::frmBillDown>();
        const std::string title =
            chooser ? chooser->caption : billing::chooserTitle(store::ChooserMode::None);
        ui().msgBox(messages::kNotEqual, Buttons::OK, Icon::Critical, title);
        s.balInd = false;
        return;
    }
    s.balInd = true;
    // receiptStands later compares the table against these two.
    s.balCount = total->rows;
    s.balGrandTotal = total->amount;
    // Generation closes this screen itself, so isLoaded guards against running valRecon and unload
    // a second time.
    actOnAgreement();
    // The writer closes the screen itself after its own reconciliation.
    if (isLoaded()) {
        valRecon();
        unload();
    }
    s.prevCancel = true;
}

void frmMainMenu::actOnAgreement() {
    switch (mode) {
        case Mode::Generation:
            // Refreshed from the amount field just before generating.
            netSBRAmt = text::trim(txtSBRAmt.text());
            gen_tav_disk(context_);
            break;
        case Mode::EmployeeFile:
            context_.navigation.printEmployeeList();
            break;
        case Mode::TransmittalList:
            numEE = text::trim(txtNumEE.text());
            break;
        case Mode::None:
            break;
    }
}

void frmMainMenu::cmdCancel_Click() {
    context_.session.canPressed = true;
    context_.session.prevCancel = true;
    hide();
    unload();
}

// Closing the window by its frame is Cancel, so the opener learns that the entry was left.
void frmMainMenu::Form_QueryUnload(bool& cancel, forms::UnloadMode how) {
    // Only a close from the window frame is turned into Cancel; an unload from code goes ahead.
    if (how != forms::UnloadMode::FromFrame) return;
    cancel = true;
    cmdCancel_Click();
}

std::string frmMainMenu::valRecon() {
    const store::Session& s = context_.session;
    // Checks the Session's stored texts, not the fields; an invalid one sends the focus back and
    // returns an empty string.
    if (!text::isNumeric(s.prevSBRAmt)) {
        ui().msgBox(messages::kInvalidSBRAmount, Buttons::OK, Icon::None, lblSBRAmt.caption);
        txtSBRAmt.setFocus();
        return {};
    }
    if (!text::isNumeric(s.prevSBRRecon)) {
        ui().msgBox(messages::kInvalidReconAmount, Buttons::OK, Icon::None, lblReconAmt.caption);
        txtReconAmt.setFocus();
        return {};
    }
    const Reconciliation r = reconcile(txtSBRAmt.text(), txtReconAmt.text(), radDB.value());
    // On a reconciliation error netSBRAmt keeps its previous value.
    if (r.error == Reconciliation::Error::None) netSBRAmt = text::formatMoney(r.net, "0.00");
    return netSBRAmt;
}

bool receiptStands(shell::Context& context) {
    store::Session& s = context.session;
    // Reopens the table; a count or total differing from balCount or balGrandTotal clears balInd.
    if (!s.balInd) return false;
    store::Database db = store::openLoanDatabase(s.folders.program);
    const GrandTotal now = grandTotalOf(db);
    if (now.rows == s.balCount && now.amount == s.balGrandTotal) return true;
    s.balInd = false;
    context.ui.msgBox(messages::kReceiptStale, Buttons::OK, Icon::Information);
    return false;
}

void openGenerationInput(shell::Context& context, frmMainMenu::Mode mode, const std::string& caption) {
    auto& screen = context.screens.get<frmMainMenu>();
    screen.load();
    // Set after load, because Form_Load resets the mode to None.
    screen.mode = mode;
    screen.caption = caption;
    screen.showModal();
}

}  // namespace tav::diskette
