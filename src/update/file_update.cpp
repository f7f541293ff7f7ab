/*
 * Builds the File Update screen, opens its loan table and moves it between browsing, searching and
 * adding. openFileUpdate loads the form, and onLoad opens the database, fills the summary totals
 * into the session and points walk_ at every loan row. Next and Prev move walk_, copy the row into
 * context_.session.loanRec and show it through showLoanRec. Find and Exit switch mode_ and
 * rearrange the buttons. The exit button's caption ("&Exit", "Cancel" or "&Back") is the state
 * that onExit reads to decide what leaving means, so every handler that changes that caption also
 * changes what Exit does.
 */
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

// kAmountMask formats both the penalty and amount-paid fields and their two totals; the grand
// total gets the wider kGrandTotalMask because it sums those two totals.
constexpr const char* kLoanAmtMask = "#,###,###0.00";
constexpr const char* kAmountMask = "##,###,##0.00";
constexpr const char* kGrandTotalMask = "#,###,###,##0.00";
constexpr const char* kCountMask = "##,##0";
using store::kKorMask;

// All seven buttons share one row and one size; only their left edge changes, through
// setButtonLayout.
constexpr int kButtonTop = 7560;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 495;

}  // namespace

// load() runs onLoad, which unloads the form again if the database cannot be opened; isLoaded() is
// then false, so the caption and header are never set and nothing is shown.
void openFileUpdate(shell::Context& context, const FileUpdateOpening& opening) {
    auto& form = context.screens.get<FileUpdateScreen>();
    form.load();
    if (!form.isLoaded()) return;
    form.caption = opening.caption;
    form.header.dateLabel.caption = opening.date;
    form.header.timeLabel.caption = opening.month;
    form.header.employerNameLabel.caption = opening.name;
    form.header.employerAddressLabel.caption = opening.address;
    form.showModal();
}

FileUpdateScreen::FileUpdateScreen(shell::Context& context)
    : Form(context.ui, "FileUpdateScreen"), context_(context) {
    width = 11340;
    // As tall as the File Maintenance menu that opens it, so it covers that menu whole.
    height = 8820;
    borderStyle = forms::BorderStyle::FixedDialog;
    notForSaleLabel.move(240, 1500, 1800, 255);
    shell::placeScreenTitle(screenTitle);

    // Inside a frame, positions count from its corner.
    summaryFrame.move(240, 2640, 3960, 2520);
    summaryFrame.enabled = false;
    // Summary rows are 500 apart from 420, so the boxes stand at 420, 920, 1420 and 1920, each
    // label 45 lower; their tab indexes run 20 to 23.
    int top = 420;
    int tab = 20;
    for (auto [label, box] :
         {std::pair{&totalEmployeesLabel, &totalEmployeesField},
          std::pair{&totalPenaltyLabel, &totalPenaltyField}, std::pair{&totalPaidLabel, &totalPaidField},
          std::pair{&totalDueLabel, &totalDueField}}) {
        label->container = &summaryFrame;
        label->move(120, top + 45, 1560, 285);
        box->container = &summaryFrame;
        box->move(1700, top, 2100, 345);
        box->alignment = forms::Align::Right;
        box->bold = true;
        box->tabIndex = tab++;
        top += 500;
    }
    for (forms::TextBox* field : {&totalEmployeesField, &totalPenaltyField, &totalPaidField, &totalDueField})
        field->backColor = kSummaryBackColor;
    totalEmployeesField.maxLength = 6;
    totalPenaltyField.maxLength = 14;
    totalPaidField.maxLength = 14;
    totalDueField.maxLength = 13;

    fieldsFrame.move(4440, 2640, 6660, 4740);
    fieldsFrame.enabled = false;
    // tabIndex is given per row rather than taken from the row order. Tab therefore runs KOR
    // number 1, surname 2, given name 3, loan type 4, the three amounts 5-7, and only then middle
    // initial 8, remarks 9, loan date 10 and remark date 11.
    struct Row {
        forms::Label* label;
        forms::TextBox* box;
        int maxLength;
        int width;
        int tabIndex;
    };
    const Row rows[] = {{&korNumberLabel, &korNumberField, 10, 1500, 1},
                        {&surnameLabel, &surnameField, 15, 2400, 2},
                        {&givenNameLabel, &givenNameField, 15, 2400, 3},
                        {&middleInitialLabel, &middleInitialField, 2, 500, 8},
                        {&loanTypeLabel, &loanTypeField, 1, 400, 4},
                        {&loanDateLabel, &loanDateField, 6, 1300, 10},
                        {&loanAmountLabel, &loanAmountField, 9, 1500, 5},
                        {&penaltyLabel, &penaltyField, 9, 1500, 6},
                        {&amountPaidLabel, &amountPaidField, 9, 1500, 7},
                        {&remarksLabel, &remarksField, 20, 2400, 9},
                        {&remarkDateLabel, &remarkDateField, 10, 1300, 11}};
    // Rows are 400 apart from 240, so the eleventh row (the remark date) stands at 240 + 10 * 400
    // = 4240.
    top = 240;
    for (const Row& row : rows) {
        row.label->container = &fieldsFrame;
        row.label->move(120, top + 45, 2400, 285);
        row.box->container = &fieldsFrame;
        row.box->move(2640, top, row.width, 345);
        row.box->maxLength = row.maxLength;
        row.box->tabIndex = row.tabIndex;
        top += 400;
    }
    // rows[10] is the remark-date row. Its label is narrowed to 1560 so the "(mmddyy)" hint fits
    // beside it at 1700, on the same line as the field.
    remarkDateLabel.move(120, rows[10].box->geometry.top + 45, 1560, 285);
    remarkDateFormatLabel.container = &fieldsFrame;
    remarkDateFormatLabel.move(1700, rows[10].box->geometry.top + 45, 900, 285);
    // The remark date stays hidden until a shown or typed remark is "H" or "T".
    remarkDateField.visible = false;

    // Penalty, amount paid and remarks are left out here, so Update can open those three alone
    // while the identity and loan fields stay shut.
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField, &loanTypeField,
                                &loanDateField, &loanAmountField}) {
        box->enabled = false;
        box->locked = true;
    }
    for (forms::TextBox* box : {&loanAmountField, &penaltyField, &amountPaidField}) {
        box->alignment = forms::Align::Right;
        box->setText("0.00");
    }

    // Button tab indexes run 32 to 38, after every field and summary box.
    int buttonTab = 32;
    for (forms::Button* b :
         {&addButton, &updateButton, &deleteButton, &findButton, &exitButton, &nextButton, &previousButton}) {
        b->move(0, kButtonTop, kButtonWidth, kButtonHeight);
        b->tabIndex = buttonTab++;
    }
    // Sets the lefts of Add, Update, Delete and Find; Exit always goes to 8520. Next and Prev keep
    // their place because they are hidden until Find or a member with several rows shows them.
    setButtonLayout(1200, 3030, 4860, 6690);
    nextButton.visible = false;
    previousButton.visible = false;
    // Leaving a field for the exit button runs no field check: Cancel and Back always work.
    exitButton.causesValidation = false;

    // Every button and KOR-field event is bound to a member handler; the data fields are bound in
    // wireDataFields.
    nextButton.Click = [this] { onNext(); };
    previousButton.Click = [this] { onPrevious(); };
    findButton.Click = [this] { onFind(); };
    exitButton.Click = [this] { onExit(); };
    addButton.Click = [this] { onAdd(); };
    updateButton.Click = [this] { onUpdate(); };
    deleteButton.Click = [this] { onDelete(); };
    korNumberField.GotFocus = [this] { onKorNumberFocus(); };
    korNumberField.Click = [this] { onKorNumberFocus(); };
    korNumberField.KeyDown = [this](int& k, int s) { onKorNumberKeyDown(k, s); };
    korNumberField.KeyPress = [this](int& k) { onKorNumberKey(k); };
    wireDataFields();
}

// The order matters: showTotals puts the totals into the session before showAmounts formats them.
// Any exception here ends in one message and unload(), which openFileUpdate detects through
// isLoaded().
void FileUpdateScreen::onLoad() {
    try {
        database_ = store::openLoanDatabase(context_.session.folders.program);
        showTotals();
        if (context_.session.totEECount == 0) ui().msgBox(messages::kEmptyTable);
        showAmounts();
        walk_ = allLoans(database_);
    } catch (const std::exception& e) {
        ui().msgBox(messages::kNoDatabase + std::string(e.what()), Buttons::OK, Icon::Critical);
        unload();
    }
}

// walk_ reads rows from database_, so it is emptied before the database closes.
void FileUpdateScreen::onUnload(bool&) {
    walk_ = {};
    database_.close();
}

// keepTotals writes the table's totals into the session. The count is shown as stored text and
// gets its thousands mask later in showAmounts. A zero count disables paging, Update and Delete; a
// nonzero count re-enables nothing here.
void FileUpdateScreen::showTotals() {
    store::Session& s = context_.session;
    store::keepTotals(s, store::loanTotals(database_));
    totalEmployeesField.setText(s.totEECountText);
    if (s.totEECount == 0) {
        for (forms::Button* b : {&nextButton, &previousButton, &updateButton, &deleteButton})
            b->enabled = false;
    }
}

// The three amount fields are reformatted from their own current text, so a plain "1500" becomes
// masked text. The totals are formatted from the session's money values.
void FileUpdateScreen::showAmounts() {
    const store::Session& s = context_.session;
    loanAmountField.setText(text::formatText(loanAmountField.text(), kLoanAmtMask));
    penaltyField.setText(text::formatText(penaltyField.text(), kAmountMask));
    amountPaidField.setText(text::formatText(amountPaidField.text(), kAmountMask));
    totalPenaltyField.setText(text::formatMoney(s.totPenalty, kAmountMask));
    totalPaidField.setText(text::formatMoney(s.totAmtPaid, kAmountMask));
    totalDueField.setText(text::formatMoney(s.grandTotal, kGrandTotalMask));
    totalEmployeesField.setText(text::formatText(totalEmployeesField.text(), kCountMask));
}

// The totals after a change: the sums only; the count follows at the next showTotals.
void FileUpdateScreen::refreshSums() {
    // The grand total is the sum of the two sums: a penalty of 100.00 and 250.50 paid give 350.50.
    store::Session& s = context_.session;
    const store::LoanTotals totals = store::loanTotals(database_);
    s.totPenalty = totals.penalty;
    s.totAmtPaid = totals.amountPaid;
    s.grandTotal = s.totPenalty + s.totAmtPaid;
}

// Points Next and Prev at every row again after a member search has narrowed walk_ to one member's
// rows.
void FileUpdateScreen::reopenAll() { walk_ = allLoans(database_); }

// The limit goes back to 10 for a number typed without dashes. A shown number carries two dashes
// and needs 12 (positions 3 and 11, per undashedKorNo).
void FileUpdateScreen::clearFields() {
    korNumberField.setText("");
    korNumberField.maxLength = 10;
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField, &loanTypeField,
                                &loanDateField, &remarksField, &remarkDateField})
        box->setText("");
    for (forms::TextBox* box : {&loanAmountField, &penaltyField, &amountPaidField}) box->setText("0.00");
    // Emptied for a new entry: an empty name or loan type is only refused once it was typed.
    surnameChanged_ = false;
    loanTypeChanged_ = false;
}

// A next or prev of -1 (the default) leaves that button where it is.
void FileUpdateScreen::setButtonLayout(int update, int updateRow, int del, int find, int next, int prev) {
    addButton.geometry.left = update;
    updateButton.geometry.left = updateRow;
    deleteButton.geometry.left = del;
    findButton.geometry.left = find;
    exitButton.geometry.left = 8520;
    if (next >= 0) nextButton.geometry.left = next;
    if (prev >= 0) previousButton.geometry.left = prev;
}

// Restores the captions that onExit reads as "browsing", so Exit closes the screen again. The
// entry fields are disabled but not relocked.
void FileUpdateScreen::setBrowseState() {
    for (forms::Button* b : {&nextButton, &previousButton, &updateButton, &deleteButton}) b->enabled = true;
    addButton.caption = "&Add";
    exitButton.caption = "&Exit";
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField, &loanTypeField,
                                &loanDateField, &loanAmountField})
        box->enabled = false;
}

// Every button but Add and Exit is disabled. Add turns into Commit and Exit into Cancel, which
// onExit takes as "leave Add without saving".
void FileUpdateScreen::setAddState() {
    for (forms::Button* b : {&nextButton, &previousButton, &findButton, &updateButton, &deleteButton})
        b->enabled = false;
    addButton.caption = "Commit";
    exitButton.caption = "Cancel";
    for (forms::TextBox* box : {&loanAmountField, &penaltyField, &amountPaidField}) box->setText("0.00");
    remarksField.setText("");
}

// The remark-date row is hidden here and only reappears through lockEntryFields or showRemarkDate.
void FileUpdateScreen::unlockEntryFields() {
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField, &loanTypeField,
                                &loanDateField, &loanAmountField})
        box->locked = false;
    remarkDateField.visible = false;
    remarkDateFormatLabel.visible = false;
    remarkDateLabel.visible = false;
}

// Relocks five of the six fields that unlockEntryFields opens; the loan amount stays unlocked. The
// remark-date row follows the remark: " h " is trimmed and uppercased to "H" and shows it, while
// "X" or blank hides it.
void FileUpdateScreen::lockEntryFields() {
    for (forms::TextBox* box :
         {&surnameField, &givenNameField, &middleInitialField, &loanTypeField, &loanDateField})
        box->locked = true;
    const std::string remark = text::toUpper(text::trim(remarksField.text()));
    const bool shown = remark == "H" || remark == "T";
    remarkDateField.visible = shown;
    remarkDateLabel.visible = shown;
    remarkDateFormatLabel.visible = shown;
}

void FileUpdateScreen::hideRemarkDate() {
    remarkDateLabel.visible = false;
    remarkDateFormatLabel.visible = false;
    remarkDateField.visible = false;
}

// Step 3 moves forward and step 4 back; eof and bof stop the walk from moving past its ends. Any
// other step only reloads the current row into the session record.
void FileUpdateScreen::moveRecord(int step) {
    if (step == 3 && !walk_.eof()) walk_.moveNext();
    if (step == 4 && !walk_.bof()) walk_.movePrevious();
    store::loadLoanRec(context_.session.loanRec, walk_, [this] { hideRemarkDate(); });
}

// eof after the move means the walk ran past the last row: Next is disabled and the fields keep
// the row shown before.
void FileUpdateScreen::onNext() {
    moveRecord(3);
    if (walk_.eof()) {
        ui().msgBox(messages::kEndOfFile);
        nextButton.enabled = false;
        return;
    }
    previousButton.enabled = true;
    showLoanRec();
}

// Next is enabled before the move, because stepping back always leaves a row ahead to return to.
void FileUpdateScreen::onPrevious() {
    nextButton.enabled = true;
    moveRecord(4);
    if (walk_.bof()) {
        ui().msgBox(messages::kBeginningOfFile);
        previousButton.enabled = false;
        return;
    }
    showLoanRec();
}

// The KOR field is widened to 12 to take the dashed number, which is set last. The amounts go in
// as plain numbers and get their masks from showAmounts. Outside Add, the remark date takes 10
// characters (MM/DD/YYYY); in Add it takes 6 (mmddyy).
void FileUpdateScreen::showLoanRec() {
    const store::LoanRec& rec = context_.session.loanRec;
    korNumberField.maxLength = 12;
    surnameField.setText(rec.surname);
    givenNameField.setText(rec.givenname);
    middleInitialField.setText(rec.midinit);
    loanTypeField.setText(rec.loantype);
    loanDateField.maxLength = 10;
    loanDateField.setText(rec.dategranted);
    loanAmountField.setText(text::plainNumber(rec.loanamount));
    penaltyField.setText(text::plainNumber(rec.penaltyamount.toDouble()));
    amountPaidField.setText(text::plainNumber(rec.amountpaid.toDouble()));
    remarkDateField.setText(rec.dateremark);
    if (mode_ != Mode::Add) {
        remarkDateField.maxLength = 10;
        loanDateField.maxLength = 10;
    } else {
        remarkDateField.maxLength = 6;
    }
    showAmounts();
    showRemarkDate();
    remarksField.setText(context_.session.loanRec.remarks);
    korNumberField.setText(text::formatText(rec.korno, kKorMask));
}

// The session record's remark is trimmed, and anything other than h/H or t/T is cleared ("X"
// becomes empty), so the record only keeps a remark the screen can show a date for.
void FileUpdateScreen::showRemarkDate() {
    store::LoanRec& rec = context_.session.loanRec;
    rec.remarks = text::trim(rec.remarks);
    const std::string upper = text::toUpper(rec.remarks);
    if (upper == "H") {
        remarkDateLabel.caption = "Hire Date";
    } else if (upper == "T") {
        remarkDateLabel.caption = "Termination Date";
    } else {
        rec.remarks.clear();
        remarkDateLabel.caption.clear();
    }
    if (rec.remarks.empty()) {
        remarkDateField.visible = false;
        remarkDateLabel.visible = false;
        return;
    }
    // In Add with a blank remark date, the record's date is cleared and 6 typed digits are
    // allowed. Otherwise the record takes whatever the field holds, so here the field overwrites
    // the record rather than the record filling the field.
    if (mode_ == Mode::Add && text::trim(remarkDateField.text()).empty()) {
        rec.dateremark.clear();
        remarkDateField.maxLength = 6;
    } else {
        remarkDateField.maxLength = 10;
        rec.dateremark = remarkDateField.text();
    }
    remarkDateField.setText(rec.dateremark);
    remarkDateField.visible = true;
    remarkDateLabel.visible = true;
    remarkDateFormatLabel.visible = true;
}

// Only the KOR number is open for typing in Search. Next and Prev are shown but stay disabled
// until findKorNumber finds a member. Exit becomes "&Back", which onExit uses to restore the full
// walk.
void FileUpdateScreen::onFind() {
    fieldsFrame.enabled = true;
    for (forms::TextBox* box : {&penaltyField, &amountPaidField, &remarksField, &remarkDateField})
        box->enabled = false;
    nextButton.visible = true;
    previousButton.visible = true;
    exitButton.caption = "&Back";
    for (forms::Button* b : {&deleteButton, &updateButton, &addButton}) b->enabled = false;
    setButtonLayout(3360, 4680, 6000, 7320, 600, 1920);
    nextButton.enabled = false;
    previousButton.enabled = false;
    hideRemarkDate();
    clearFields();
    mode_ = Mode::Search;
    korNumberField.setFocus();
    korNumberField.locked = false;
}

// The caption, set by onFind, setAddState, korEnter and this function, is the only record of which
// state Exit is leaving.
void FileUpdateScreen::onExit() {
    const std::string& exit = exitButton.caption;
    if (exit == "&Exit") {
        closeScreen();
    } else if (exit == "Cancel") {
        addButton.caption = "&Add";
        korNumberField.locked = true;
        for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField, &loanTypeField,
                                    &loanDateField, &loanAmountField})
            box->enabled = false;
        for (forms::Button* b : {&nextButton, &previousButton, &findButton, &updateButton, &deleteButton})
            b->enabled = true;
        exitButton.caption = "&Exit";
        mode_ = Mode::None;
        clearFields();
    } else if (exit == "&Back") {
        // Only a search replaced walk_ with one member's rows, so only then does Back reopen the
        // whole table.
        if (mode_ == Mode::Search) reopenAll();
        mode_ = Mode::None;
        nextButton.visible = false;
        previousButton.visible = false;
        for (forms::Button* b : {&deleteButton, &updateButton, &addButton}) b->enabled = true;
        exitButton.caption = "&Exit";
        setButtonLayout(1320, 3150, 4980, 6810);
        clearFields();
    }
}

// mode_ is reset before unload(), and onUnload then releases the walk and closes the database.
void FileUpdateScreen::closeScreen() {
    mode_ = Mode::None;
    hide();
    unload();
}

}  // namespace tav::update
