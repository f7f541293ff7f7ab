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

// Trims before uppercasing, so " s " becomes "S". It is used for the loan type of every key and
// for the names and remark of an added row.
std::string upperTrim(const forms::TextBox& box) { return text::toUpper(text::trim(box.text())); }

// Formats the date as mm/dd/yy, the form in which every date of the table is stored, whatever form
// the clerk typed.
std::string storedDate(const text::Date& date) { return text::formatDate(date, "mm/dd/yy"); }

}  // namespace

// An amount is only ever stored as takeAmount accepts it, whatever brought the text there.
bool FileUpdateScreen::readAmount(forms::TextBox& box, AmountField field, const char* message,
                                  text::Money& out) {
    // On refusal the focus goes back to the box and `out` is left as it was. Callers chain
    // readAmount with &&, so they stop at the first amount refused and never read the ones after
    // it.
    const std::optional<text::Money> amount = takeAmount(box, field, message);
    if (!amount) {
        box.setFocus();
        return false;
    }
    out = *amount;
    return true;
}

void FileUpdateScreen::onAdd() {
    // The caption carries the button's state. "Commit" means an entry is open and this press
    // writes it, "&Add" starts a new entry, and any other caption is ignored.
    if (addButton.caption == "Commit") {
        commitNewLoan();
        return;
    }
    if (addButton.caption != "&Add") return;
    mode_ = Mode::Add;
    setAddState();
    clearFields();
    fieldsFrame.enabled = true;
    korNumberField.locked = false;
    korNumberField.setFocus();
    loanDateField.maxLength = 6;
    remarkDateField.maxLength = 6;
    // Update leaves the name fields disabled, so an Add that follows it must enable and unlock
    // them again.
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField}) {
        box->enabled = true;
        box->locked = false;
    }
    for (forms::TextBox* box : {&loanTypeField, &loanDateField, &loanAmountField, &penaltyField,
                                &amountPaidField, &remarksField, &remarkDateField})
        box->enabled = true;
    unlockEntryFields();
}

void FileUpdateScreen::commitNewLoan() {
    // The clerk confirms before any check runs. A No only returns the focus to the KOR number.
    if (ui().msgBox(messages::kDetailsCorrect, Buttons::YesNo, Icon::None, messages::kAddConfirmationTitle) !=
        Answer::Yes) {
        korNumberField.setFocus();
        return;
    }
    // The number is checked and bound in its undashed form, the form the table's key holds.
    const std::string korno = undashedKorNo(korNumberField.text());
    if (!store::isValidKorNumber(korno)) {
        ui().msgBox(messages::kInvalidKor, Buttons::OK, Icon::Critical, caption);
        korNumberField.setFocus();
        return;
    }
    const std::string loantype = upperTrim(loanTypeField);
    // This early check only gives the message before the other fields are examined. addLoan checks
    // again inside its own transaction, so a row added in between still comes back as Duplicate
    // below.
    if (loanExists(database_, korno, loantype)) {
        ui().msgBox(messages::kAlreadyExists, Buttons::OK, Icon::None, "Record Add");
        return;
    }
    const std::string granted = text::trim(loanDateField.text());
    if (granted.empty()) {
        ui().msgBox(messages::kDateBlank, Buttons::OK, Icon::Exclamation, "Date Granted");
        loanDateField.setFocus();
        return;
    }
    // Checked as Enter checks it, however the field was left: a real date, not after today. Only a
    // whole mmddyy is expanded; a shorter run of digits is no date here.
    const bool wholeDate = text::length(granted) == 6 && text::isNumeric(granted) &&
                           granted.find_first_not_of("0123456789") == std::string::npos;
    // Six digits are expanded and written back into the field, so the clerk sees what was checked.
    // A shorter run such as "0315" stays as typed and then fails the date check.
    const std::string expanded = wholeDate ? expandDate(granted) : granted;
    if (expanded != granted) loanDateField.setText(expanded);
    const platform::DateTime now = context_.clock.now();
    // Today comes from the screen's clock. The date must pass isLoanDateValid and also parse, and
    // if either fails the same message is shown.
    const bool grantedValid = isLoanDateValid(expanded, {now.year, now.month, now.day}) == DateCheck::Valid;
    const std::optional<text::Date> grantedDate = grantedValid ? text::parseDate(expanded) : std::nullopt;
    if (!grantedDate) {
        ui().msgBox(messages::kInvalidLoanDate, Buttons::OK, Icon::Exclamation, "Date Granted");
        loanDateField.setFocus();
        return;
    }
    // This stays empty when there is no remark, so the added row's dateremark is stored empty.
    std::string remarkDateToStore;
    const std::string remark = upperTrim(remarksField);
    if (!remark.empty()) {
        const std::string typed = text::trim(remarkDateField.text());
        if (typed.empty()) {
            ui().msgBox(messages::kRemDateBlank, Buttons::OK, Icon::Exclamation, remarkDateLabel.caption);
            remarkDateField.setFocus();
            return;
        }
        // Text that is no date gets kErrorOnDate and then, since `date` stays empty,
        // kInvalidRemDate as well. The focus is not moved in either case.
        if (!isDateText(typed)) ui().msgBox(messages::kErrorOnDate);
        // Stored as MM/DD/YY like every other date of the table, never as a cut of the typed text.
        const std::optional<text::Date> date = isDateText(typed) ? remarkDate(typed) : std::nullopt;
        if (!date) {
            ui().msgBox(messages::kInvalidRemDate);
            return;
        }
        remarkDateToStore = storedDate(*date);
    }
    // A blank loan type is refused only here, after both dates have passed.
    if (loantype.empty()) {
        ui().msgBox(messages::kLoanTypeBlank, Buttons::OK, Icon::None, caption);
        loanTypeField.setFocus();
        return;
    }
    // The values follow NewLoan's declared order, with the given name before the surname. The
    // three amounts start empty and are filled by readAmount below.
    NewLoan loan{korno,
                 upperTrim(givenNameField),
                 upperTrim(middleInitialField),
                 upperTrim(surnameField),
                 loantype,
                 storedDate(*grantedDate),
                 {},
                 {},
                 {},
                 remark,
                 remarkDateToStore};
    // The amounts are read last, in screen order, so one bad amount ends the commit after every
    // other check has passed.
    if (!readAmount(loanAmountField, AmountField::LoanAmount, messages::kLoanAmtNotNumeric,
                    loan.loanamount) ||
        !readAmount(penaltyField, AmountField::Penalty, messages::kPenAmtNotNumeric, loan.penaltyamount) ||
        !readAmount(amountPaidField, AmountField::AmountPaid, messages::kAmtPaidNotNumeric, loan.amountpaid))
        return;

    // addLoan records the history and inserts the row in one transaction. On Duplicate or Failed
    // nothing was written.
    const ChangeResult result = addLoan(database_, loan, who());
    if (result.kind == Kind::Duplicate) {
        ui().msgBox(messages::kAlreadyExists, Buttons::OK, Icon::None, "Record Add");
        return;
    }
    if (result.kind != Kind::Done) {
        ui().msgBox(messages::kInvalidProcess + result.message + " " + std::to_string(result.code));
        return;
    }
    // From here on the row is already committed. An exception while refreshing is only reported,
    // and the stored row stays.
    try {
        showTotals();
        lockEntryFields();
        clearFields();
        ui().msgBox(messages::kAdded);
        // The walk is reopened standing on the added row, found by the rowid that addLoan
        // returned.
        walk_ = store::LoanWalk::allRowsAt(database_, korno, result.rowid);
        refreshSums();
    } catch (const std::exception& e) {
        ui().msgBox(messages::kInvalidProcess + std::string(e.what()));
        return;
    }
    setBrowseState();
    showAmounts();
    // The mode is reset to None before Add is pressed again, so that press runs onAdd's path for a
    // fresh entry.
    if (ui().msgBox(messages::kAddAnother, Buttons::YesNo, Icon::None, "Commit Confirm") == Answer::Yes) {
        mode_ = Mode::None;
        addButton.press();
    } else {
        findButton.enabled = true;
        findButton.setFocus();
        mode_ = Mode::None;
        remarkDateField.maxLength = 6;
    }
}

void FileUpdateScreen::onUpdate() {
    store::Session& s = context_.session;
    try {
        reopenAll();
        // Coming from no mode or from Add, the first press writes nothing. It only opens the
        // screen for a number, with just penalty, amount paid and the remark fields enterable.
        if (mode_ == Mode::None || mode_ == Mode::Add) {
            clearFields();
            fieldsFrame.enabled = true;
            korNumberField.setFocus();
            korNumberField.locked = false;
            remarksField.enabled = true;
            remarkDateField.enabled = true;
            mode_ = Mode::Update;
            exitButton.caption = "&Back";
            for (forms::TextBox* box : {&givenNameField, &surnameField, &middleInitialField, &loanTypeField,
                                        &loanDateField, &loanAmountField})
                box->enabled = false;
            penaltyField.enabled = true;
            amountPaidField.enabled = true;
            return;
        }
        // With no number yet, the press only re-enables the fields and waits for one.
        if (text::trim(korNumberField.text()).empty()) {
            fieldsFrame.enabled = true;
            korNumberField.setFocus();
            for (forms::TextBox* box : {&penaltyField, &amountPaidField, &remarksField, &remarkDateField})
                box->enabled = true;
            mode_ = Mode::Update;
            return;
        }
        // A number typed over the member shown is looked up first, and this press ends there. The
        // next press changes that member.
        if (findTypedMember()) return;
        // The key takes the member's stored number from the session, not the field's text. The
        // type and date are taken as shown, and updateLoan matches them whatever their case.
        const LoanKey key{text::trim(s.loanRec.kornoText), upperTrim(loanTypeField),
                          text::trim(loanDateField.text())};
        if (!loanRowExists(database_, key)) {
            ui().msgBox(messages::kNoSuchRow);
        } else {
            for (forms::TextBox* box : {&penaltyField, &amountPaidField, &remarksField, &remarkDateField})
                box->enabled = true;
            // validateField leaves its verdict in s.validFlag. It is saved here because the
            // loan-type check overwrites the flag, and both checks must pass.
            store::validateField(s, store::FieldCheck::KorNo, korNumberField.text(),
                                 [this] { korNumberField.setFocus(); });
            const bool korValid = s.validFlag;
            store::validateField(s, store::FieldCheck::LoanType, loanTypeField.text(),
                                 [this] { loanTypeField.setFocus(); });
            s.validFlag = s.validFlag && korValid;
            text::Money penalty, paid;
            // The order is field checks, then the two amounts, then the remark date, then the
            // confirmation. Any failure leaves the row untouched and falls through to refreshSums.
            if (s.validFlag &&
                readAmount(penaltyField, AmountField::Penalty, messages::kPenAmtNotNumeric, penalty) &&
                readAmount(amountPaidField, AmountField::AmountPaid, messages::kAmtPaidNotNumeric, paid) &&
                remarkDateAccepted()) {
                if (ui().msgBox(messages::kDetailsCorrect, Buttons::YesNo, Icon::None, "Update Confirm") !=
                    Answer::Yes) {
                    korNumberField.setFocus();
                    return;
                }
                // A failed change ends the handling: the row and the totals stay as they were.
                if (!updateLoanRow(key.korno, key.loantype, key.dategranted, penalty, paid)) return;
                hideRemarkDate();
                if (ui().msgBox(messages::kUpdateAnother, Buttons::YesNo, Icon::None, "Update") ==
                    Answer::Yes) {
                    clearFields();
                    previousButton.enabled = false;
                    nextButton.enabled = false;
                    mode_ = Mode::Update;
                    korNumberField.setFocus();
                } else {
                    // Answering No leaves Update mode and presses Exit, whose caption this screen
                    // set to "&Back".
                    mode_ = Mode::None;
                    clearFields();
                    for (forms::TextBox* box : {&penaltyField, &amountPaidField, &remarksField})
                        box->enabled = false;
                    fieldsFrame.enabled = false;
                    previousButton.enabled = false;
                    exitButton.setFocus();
                    exitButton.press();
                }
            }
        }
        // This is reached after a missing row or a failed check as well, so the totals shown are
        // refreshed either way.
        refreshSums();
        showAmounts();
    } catch (const std::exception& e) {
        ui().msgBox(messages::kInvalidProcess + std::string(e.what()));
    }
}

// The actor is built from the session and the clock's current time. The history records each
// change under it.
store::Actor FileUpdateScreen::who() const { return store::actorOf(context_.session, context_.clock.now()); }

bool FileUpdateScreen::updateLoanRow(const std::string& korno, const std::string& loantype,
                                     const std::string& dategranted, const text::Money& penalty,
                                     const text::Money& paid) {
    // The session's record is set from the fields before the write. The loan amount keeps its
    // previous value when the field's text is no number.
    store::LoanRec& rec = context_.session.loanRec;
    rec.surname = text::trim(surnameField.text());
    rec.givenname = text::trim(givenNameField.text());
    rec.midinit = text::trim(middleInitialField.text());
    rec.loantype = loanTypeField.text();
    rec.dategranted = loanDateField.text();
    rec.loanamount = text::toNumber(loanAmountField.text()).value_or(rec.loanamount);
    rec.penaltyamount = penalty;
    rec.amountpaid = paid;
    // Only the remark's first character is kept. The Payment then trims it, so a blank remark is
    // written as empty.
    rec.remarks = text::left(remarksField.text(), 1);

    const Payment payment{penalty, paid, text::trim(rec.remarks), text::trim(remarkDateField.text())};
    const ChangeResult result = updateLoan(database_, {korno, loantype, dategranted}, payment, who());
    // NotFound shows its message but still returns true, and the walk is reopened from the start.
    // Only Failed returns false and stops onUpdate.
    if (result.kind == Kind::NotFound) ui().msgBox(messages::kNoSuchRow);
    if (result.kind == Kind::Failed) {
        ui().msgBox(messages::kInvalidProcess + result.message);
        return false;
    }
    // On Done the walk stands on the changed row, found by the rowid that updateLoan returned.
    if (result.kind == Kind::Done)
        walk_ = store::LoanWalk::allRowsAt(database_, korno, result.rowid);
    else
        reopenAll();
    showTotals();
    // The totals are written as plain numbers from the session's sums.
    totalPenaltyField.setText(text::plainNumber(context_.session.totPenalty.toDouble()));
    totalPaidField.setText(text::plainNumber(context_.session.totAmtPaid.toDouble()));
    showAmounts();
    return true;
}

void FileUpdateScreen::onDelete() {
    store::Session& s = context_.session;
    // The key is built on every press but used only once Delete mode is already set.
    const LoanKey key{text::trim(s.loanRec.kornoText), upperTrim(loanTypeField),
                      text::trim(loanDateField.text())};
    // The first press only arms Delete mode. The payment fields stay disabled because a delete
    // needs only the key.
    if (mode_ != Mode::Delete) {
        mode_ = Mode::Delete;
        clearFields();
        fieldsFrame.enabled = true;
        for (forms::TextBox* box : {&amountPaidField, &penaltyField, &remarksField, &remarkDateField})
            box->enabled = false;
        korNumberField.locked = false;
        korNumberField.setFocus();
        exitButton.caption = "&Back";
        return;
    }
    if (text::trim(korNumberField.text()).empty()) {
        fieldsFrame.enabled = true;
        korNumberField.setFocus();
        return;
    }
    if (findTypedMember()) return;
    try {
        // The row is looked up before the confirmation, so a missing row gets its own prompt
        // instead of a question about deleting.
        if (loanRowExists(database_, key)) {
            if (ui().msgBox(messages::kSure, Buttons::YesNo, Icon::None, "Delete Confirm") != Answer::Yes) {
                clearFields();
                korNumberField.selectAll();
                korNumberField.setFocus();
                return;
            }
            const ChangeResult result = deleteLoan(database_, key, who());
            if (result.kind == Kind::Failed) {
                ui().msgBox(std::to_string(result.code) + " " + result.message, Buttons::OK, Icon::Critical,
                            "Error");
                return;
            }
            ui().msgBox(messages::kDeleted);
            // The walk is rebuilt from the member's number and the rowid of the row that was
            // deleted.
            walk_ = store::LoanWalk::allRowsAt(database_, key.korno, result.rowid);
            totalEmployeesField.setText(std::to_string(walk_.recordCount()));
            refreshSums();
            showAmounts();
            clearFields();
            // When the table has no rows left, there is no further prompt and the screen stays in
            // Delete mode.
            if (walk_.recordCount() > 0) {
                if (ui().msgBox(messages::kDeleteAnother, Buttons::YesNo, Icon::None, "Delete") ==
                    Answer::Yes) {
                    korNumberField.selectAll();
                    korNumberField.setFocus();
                } else {
                    mode_ = Mode::None;
                    deleteButton.setFocus();
                    exitButton.press();
                }
            }
            return;
        }
        // Answering Yes clears the fields and presses Delete again. The mode is still Delete, so
        // that press goes on to wait for a number.
        if (ui().msgBox(messages::kNotFoundDeleteAnother, Buttons::YesNo, Icon::None, "Delete") ==
            Answer::Yes) {
            clearFields();
            deleteButton.press();
        } else {
            mode_ = Mode::None;
            clearFields();
            reopenAll();
            deleteButton.setFocus();
        }
    } catch (const std::exception& e) {
        ui().msgBox(e.what(), Buttons::OK, Icon::Critical, "Error");
    }
}

}  // namespace tav::update
