/*
 * Receipt-entry form whose Enter key walks the clerk from the SBR number through date, amount and
 * reconciling amount to the options and OK. OK stores the entries in the Session, compares the net
 * amount and employee count with the loan table's grand total, and on agreement records balInd
 * with the figures it agreed with, then runs the action for the mode. receiptStands later compares
 * those figures with the table again, and openGenerationInput loads the screen before it sets the
 * mode, because onLoad resets the mode.
 */
#include "diskette/receipt_screen.h"

#include <exception>

#include "billing/chosen_file.h"
#include "billing/source_file_chooser.h"
#include "diskette/generation.h"
#include "diskette/generation_messages.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "shell/captions.h"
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

// Point size for every entry field.
constexpr int kFieldFontSize = 13;

}  // namespace

ReceiptScreen::ReceiptScreen(shell::Context& context) : Form(context.ui, "ReceiptScreen"), context_(context) {
    caption = shell::captions::kSystemTitle;
    width = 7800;
    height = 4500;
    borderStyle = forms::BorderStyle::FixedDialog;

    entriesFrame.move(240, 120, 7320, 3420);
    // Rows sit 600 apart, with tops at 300, 900, 1500, 2100 and 2700; each label is placed 60
    // lower than its field.
    int top = 300;
    for (auto [label, field] :
         {std::pair{&sbrNumberLabel, &sbrNumberField}, std::pair{&sbrDateLabel, &sbrDateField},
          std::pair{&sbrAmountLabel, &sbrAmountField},
          std::pair{&reconcilingAmountLabel, &reconcilingAmountField},
          std::pair{&employeeCountLabel, &employeeCountField}}) {
        label->container = &entriesFrame;
        label->move(240, top + 60, 2400, 285);
        field->container = &entriesFrame;
        field->move(2700, top, 2100, 420);
        field->fontSize = kFieldFontSize;
        top += 600;
    }
    // The numeric entries are right-aligned.
    for (forms::TextBox* amount : {&sbrAmountField, &reconcilingAmountField, &employeeCountField})
        amount->alignment = forms::Align::Right;
    collectionFeeOption.container = &entriesFrame;
    // Top 1500 places this option beside the SBR amount row, and the next one at 2100 beside the
    // reconciling amount row.
    collectionFeeOption.move(4980, 1500, 2200, 300);
    misclassifiedOption.container = &entriesFrame;
    misclassifiedOption.move(4980, 2100, 2200, 300);
    okButton.move(2160, 3720, 1400, 450);
    cancelButton.move(4080, 3720, 1400, 450);

    // Eight characters for the mmddyyyy digits; raised to ten once a date is accepted and shown
    // with slashes.
    sbrNumberField.maxLength = 8;
    sbrDateField.maxLength = 8;
    sbrAmountField.maxLength = 14;
    reconcilingAmountField.maxLength = 12;
    employeeCountField.maxLength = 12;
    sbrAmountField.setText("0.00");
    reconcilingAmountField.setText("0.00");
    // The options stay hidden until a positive reconciling amount is entered.
    showOptions(false);
    // Cancel leaves whatever the date field holds.
    cancelButton.causesValidation = false;

    sbrNumberField.KeyPress = [this](int& k) { onSbrNumberKey(k); };
    sbrDateField.GotFocus = [this] { onSbrDateFocus(); };
    sbrDateField.KeyPress = [this](int& k) { onSbrDateKey(k); };
    sbrDateField.Validate = [this](bool& cancel) { validateSbrDate(cancel); };
    sbrAmountField.GotFocus = [this] { onSbrAmountFocus(); };
    sbrAmountField.KeyPress = [this](int& k) { onSbrAmountKey(k); };
    reconcilingAmountField.GotFocus = [this] { onReconcilingAmountFocus(); };
    reconcilingAmountField.KeyPress = [this](int& k) { onReconcilingAmountKey(k); };
    collectionFeeOption.KeyPress = [this](int& k) { onOptionKey(k); };
    misclassifiedOption.KeyPress = [this](int& k) { onOptionKey(k); };
    okButton.Click = [this] { onOk(); };
    cancelButton.Click = [this] { onCancel(); };
}

void ReceiptScreen::onLoad() {
    // The mode is reset on every load, so openGenerationInput must set it after load().
    mode = Mode::None;
    try {
        store::Database db = store::openLoanDatabase(context_.session.folders.program);
        // On failure the message is shown and the count field keeps its text.
        employeeCountField.setText(std::to_string(loanRowCount(db)));
    } catch (const std::exception& e) {
        ui().msgBox(e.what());
    }
    employeeCountField.enabled = false;
    // Cleared on load; only onCancel sets it again.
    context_.session.canPressed = false;
}

void ReceiptScreen::show(const Notice& notice) {
    ui().msgBox(notice.text, Buttons::OK, notice.icon, notice.title);
}

void ReceiptScreen::showOptions(bool visible) {
    collectionFeeOption.visible = visible;
    misclassifiedOption.visible = visible;
}

void ReceiptScreen::onSbrNumberKey(int& KeyAscii) {
    // Escape in the number field acts as Cancel.
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        cancelButton.press();
    } else if (KeyAscii == Return) {
        KeyAscii = 0;
        // The SBR number is upper-cased when Enter accepts it.
        sbrNumberField.setText(text::toUpper(sbrNumberField.text()));
        sbrDateField.setFocus();
    }
}

void ReceiptScreen::onSbrDateFocus() {
    // Set back to eight for a fresh entry; selecting all lets typing replace an accepted date.
    sbrDateField.maxLength = 8;
    sbrDateField.selectAll();
}

// An accepted date already shown as MM/DD/YYYY is read in that form, so Enter on it checks the
// same date again instead of misreading the slashes.
void ReceiptScreen::onSbrDateKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const DateCheck check = isValidSBRDate(sbrDateField.text());
    // Any notice from the date check is shown before its validity is tested.
    if (check.notice) show(*check.notice);
    if (!check.valid) return;
    const std::optional<text::Date> date = sbrDate(sbrDateField.text());
    const platform::DateTime now = context_.clock.now();
    // A date after today is refused and the focus stays in the date field.
    if (date && *date > text::Date{now.year, now.month, now.day}) {
        ui().msgBox(messages::kFutureDate, Buttons::OK, Icon::Exclamation, "SBR Date");
        return;
    }
    // Ten characters leave room for the MM/DD/YYYY form of an accepted date.
    sbrDateField.maxLength = 10;
    sbrAmountField.setFocus();
}

// Runs when the focus leaves the date field; Cancel skips it because causesValidation is off.
void ReceiptScreen::validateSbrDate(bool& cancel) {
    const DateCheck check = isValidSBRDate(sbrDateField.text());
    if (check.notice) show(*check.notice);
    if (check.valid) {
        // Only the eight-digit form is rewritten; a date already in MM/DD/YYYY form is left as it
        // is.
        if (text::length(sbrDateField.text()) == 8)
            sbrDateField.setText(reformatSBRDate(sbrDateField.text()));
        return;
    }
    // An invalid date is cleared and the focus is held by setting cancel.
    ui().msgBox(messages::kInvalidDate);
    sbrDateField.setText("");
    cancel = true;
}

void ReceiptScreen::onSbrAmountFocus() { sbrAmountField.selectAll(); }

void ReceiptScreen::onSbrAmountKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    reconcilingAmountField.setFocus();
}

void ReceiptScreen::onReconcilingAmountFocus() {
    reconcilingAmountField.selectAll();
    // The raw amount is remembered before the field is shown grouped, so "1234.5" is kept while
    // the field shows "1,234.50".
    netSBRAmt = text::trim(sbrAmountField.text());
    sbrAmountField.setText(text::formatText(sbrAmountField.text(), "###,###,##0.00"));
}

void ReceiptScreen::onReconcilingAmountKey(int& KeyAscii) {
    // Stored on every key, before the Enter test.
    context_.session.prevSBREECnt = employeeCountField.text();
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const std::optional<double> amount = text::toNumber(reconcilingAmountField.text());
    // Only a positive amount shows the options; zero or a negative amount hides them, and text
    // that does not parse is replaced by "0".
    if (amount && *amount > 0) {
        showOptions(true);
        collectionFeeOption.setFocus();
        return;
    }
    if (!amount) reconcilingAmountField.setText("0");
    showOptions(false);
    okButton.setFocus();
}

void ReceiptScreen::onOptionKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    okButton.setFocus();
}

// Also stores the row count in the Session; on any failure it shows a message and returns nothing.
std::optional<GrandTotal> ReceiptScreen::getGrandTotal() {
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

void ReceiptScreen::onOk() {
    store::Session& s = context_.session;
    // The count is regrouped for display, and its trimmed text becomes the count compared.
    employeeCountField.setText(text::formatText(employeeCountField.text(), "###,##0"));
    s.prevSBRNum = sbrNumberField.text();
    // The amount is stored ungrouped with two decimals, which is the form checkReceipt tests.
    s.prevSBRAmt = text::formatText(text::trim(sbrAmountField.text()), "#######0.00");
    numEE = text::trim(employeeCountField.text());
    const std::optional<double> recon = text::toNumber(reconcilingAmountField.text());
    // With no reconciling amount, both options are cleared and hidden, so neither is stored as
    // chosen.
    if (!recon || *recon == 0) {
        collectionFeeOption.setValue(false);
        misclassifiedOption.setValue(false);
        showOptions(false);
    }
    s.prevSBRRecon = text::trim(reconcilingAmountField.text());
    s.prevMisclassified = misclassifiedOption.value();
    s.prevCollectionFee = collectionFeeOption.value();
    s.prevSBRDate = sbrDateField.text();

    // The amount compared is the one that stood when the reconciling-amount field last had the
    // focus; the totals are exact, so amounts equal to the cent agree whatever the number of rows.
    const std::optional<GrandTotal> total = getGrandTotal();
    const std::optional<std::string> refusal =
        total ? receiptRefusal(netSBRAmt, numEE, *total) : std::string(messages::kNotEqual);
    if (refusal) {
        auto* chooser = context_.screens.find<billing::SourceFileChooser>();
        // The title comes from the chooser screen when it exists, otherwise from the chooser's
        // default title.
        const std::string title =
            chooser ? chooser->caption : billing::chooserTitle(store::ChooserMode::None);
        ui().msgBox(*refusal, Buttons::OK, Icon::Critical, title);
        // A refusal clears balInd and leaves the screen open for correction.
        s.balInd = false;
        return;
    }
    s.balInd = true;
    // These are the figures receiptStands compares with the table later.
    s.balCount = total->rows;
    s.balGrandTotal = total->amount;
    actOnAgreement();
    // The writer closes the screen itself after its own reconciliation.
    if (isLoaded()) {
        // Its result is not used; it may show a message and move the focus before the screen
        // unloads.
        checkReceipt();
        unload();
    }
    // Set after an agreeing OK as well as after Cancel.
    s.prevCancel = true;
}

void ReceiptScreen::actOnAgreement() {
    switch (mode) {
        case Mode::Generation:
            // Generation refreshes the net amount from the field's current text before the file is
            // written.
            netSBRAmt = text::trim(sbrAmountField.text());
            generateDisketteFile(context_);
            break;
        case Mode::EmployeeFile:
            context_.navigation.printEmployeeList();
            break;
        case Mode::TransmittalList:
            // For the Transmittal List only the employee count is refreshed.
            numEE = text::trim(employeeCountField.text());
            break;
        case Mode::None:
            break;
    }
}

void ReceiptScreen::onCancel() {
    // Both flags tell the opener that the entry was left.
    context_.session.canPressed = true;
    context_.session.prevCancel = true;
    hide();
    unload();
}

// Closing the window by its frame is Cancel, so the opener learns that the entry was left.
void ReceiptScreen::onQueryUnload(bool& cancel, forms::UnloadMode how) {
    // Unloads started in any other way go ahead.
    if (how != forms::UnloadMode::FromFrame) return;
    // The frame close is stopped here because onCancel unloads the screen itself.
    cancel = true;
    onCancel();
}

// Tests the Session's stored amounts, not the fields; on the first bad one it shows a message,
// focuses that field and returns empty text.
std::string ReceiptScreen::checkReceipt() {
    const store::Session& s = context_.session;
    if (!text::isNumeric(s.prevSBRAmt)) {
        ui().msgBox(messages::kInvalidSBRAmount, Buttons::OK, Icon::None, sbrAmountLabel.caption);
        sbrAmountField.setFocus();
        return {};
    }
    if (!text::isNumeric(s.prevSBRRecon)) {
        ui().msgBox(messages::kInvalidReconAmount, Buttons::OK, Icon::None, reconcilingAmountLabel.caption);
        reconcilingAmountField.setFocus();
        return {};
    }
    const Reconciliation r =
        reconcile(sbrAmountField.text(), reconcilingAmountField.text(), collectionFeeOption.value());
    // The net amount is replaced only when both amounts parse; otherwise the earlier value is
    // returned.
    if (r.error == Reconciliation::Error::None) netSBRAmt = text::formatMoney(r.net, "0.00");
    return netSBRAmt;
}

bool receiptStands(shell::Context& context) {
    store::Session& s = context.session;
    // Database errors below are not caught here.
    if (!s.balInd) return false;
    store::Database db = store::openLoanDatabase(s.folders.program);
    const GrandTotal now = grandTotalOf(db);
    // Both the row count and the amount must match exactly.
    if (now.rows == s.balCount && now.amount == s.balGrandTotal) return true;
    s.balInd = false;
    context.ui.msgBox(messages::kReceiptStale, Buttons::OK, Icon::Information);
    return false;
}

void openGenerationInput(shell::Context& context, ReceiptScreen::Mode mode, const std::string& caption) {
    // load() comes first because onLoad resets the mode.
    auto& screen = context.screens.get<ReceiptScreen>();
    screen.load();
    screen.mode = mode;
    screen.caption = caption;
    screen.showModal();
}

}  // namespace tav::diskette
