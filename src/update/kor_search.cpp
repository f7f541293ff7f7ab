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
    // LIMIT 1 stops at the first matching row; step() is true when a row exists for this number.
    store::KeptStatement query = db.kept("SELECT 1 FROM tavtrndat WHERE korno = ? LIMIT 1");
    query->bind(1, korno);
    return query->step();
}

// Gives the database's own error code for store::DbError and 0 for any other exception, for the
// support message in findKorNumber.
int errorNumber(const std::exception& e) {
    const auto* db = dynamic_cast<const store::DbError*>(&e);
    return db != nullptr ? db->code() : 0;
}

}  // namespace

// Selecting the whole number on entry makes typing replace it rather than append to it.
void FileUpdateScreen::onKorNumberFocus() { korNumberField.selectAll(); }

// Down and Up page only when their button could be clicked.
void FileUpdateScreen::onKorNumberKeyDown(int& KeyCode, int) {
    // In Add, Down and Up do nothing. Otherwise they act through press(), so onNext or onPrevious
    // runs only when that button is enabled and visible.
    switch (KeyCode) {
        case Down:
        case Up: {
            if (mode_ == Mode::Add) return;
            loanDateField.maxLength = 8;
            forms::Button& button = KeyCode == Down ? nextButton : previousButton;
            if (button.isEnabled() && button.isVisible()) button.press();
            return;
        }
        // In Update, korEnter can end with the screen unloaded, for example when a search runs
        // out; isLoaded() stops the handler before it touches controls. The penalty field gets
        // focus only when the member has loan rows.
        case Return:
            switch (mode_) {
                case Mode::Search:
                    return;
                case Mode::Add:
                    loanTypeField.setFocus();
                    return;
                case Mode::Delete:
                    deleteButton.setFocus();
                    return;
                case Mode::Update:
                    korEnter();
                    if (!isLoaded()) return;
                    penaltyField.selectAll();
                    for (forms::TextBox* box :
                         {&penaltyField, &amountPaidField, &remarksField, &remarkDateField})
                        box->enabled = true;
                    if (context_.session.korLoanCount != 0) penaltyField.setFocus();
                    return;
                case Mode::None:
                    findButton.setFocus();
                    return;
            }
            return;
        // Escape presses the exit button, so it does whatever that button's caption means now.
        case Escape:
            exitButton.press();
            return;
        default:
            return;
    }
}

// KeyAscii = 0 swallows Escape and Return. Escape here closes the screen outright, whatever Exit's
// caption says. Any other key sets the limit back to 10 for an undashed number.
void FileUpdateScreen::onKorNumberKey(int& KeyAscii) {
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeScreen();
    } else if (KeyAscii == Return) {
        KeyAscii = 0;
        korEnter();
    } else {
        korNumberField.maxLength = 10;
    }
}

void FileUpdateScreen::korEnter(bool newNumber) {
    store::Session& s = context_.session;
    try {
        // before is the number the field held on entry, so a search runs only when Enter brings a
        // different number.
        const std::string before = undashedKorNo(korNumberField.text());
        korNumberField.maxLength = 12;
        korNumberField.setText(text::formatText(korNumberField.text(), kKorMask));
        const std::string shown = korNumberField.text();
        // A text of 11 characters or more is taken as shown with dashes and reduced to its ten
        // digits; a shorter one is used as it stands.
        const std::string korno = text::length(shown) < 11 ? shown : undashedKorNo(shown);
        if (!shown.empty() && !text::isNumeric(korno)) {
            ui().msgBox(messages::kNotNumeric, Buttons::OK, Icon::Critical, "Error");
            korNumberField.setFocus();
            return;
        }
        // An empty number skips both the check and the search and goes straight to showRemarkDate.
        if (!korno.empty()) {
            // A new member still needs a valid number: in ADD the check digit is always tested.
            if (!store::isValidKorNumber(korno) &&
                (mode_ == Mode::Add || text::length(korno) != 10 || !tableHolds(database_, korno))) {
                ui().msgBox(messages::kBadCheckDigit, Buttons::OK, Icon::Critical, "Error");
                korNumberField.setFocus();
                return;
            }
            korNumberField.setText(text::formatText(korno, kKorMask));
            // Pressing Enter again on the same number, without newNumber, searches nothing; the
            // row on show stays and counts as opened.
            if (korno != before || newNumber) {
                findKorNumber(korno);
                if (!isLoaded()) return;
                if (mode_ == Mode::Delete || mode_ == Mode::Update) {
                    // With one row, paging stays off. With none, focus goes back to the number,
                    // and showRemarkDate is skipped.
                    if (s.korLoanCount < 2) {
                        nextButton.enabled = false;
                        previousButton.enabled = false;
                        if (s.korLoanCount == 0) {
                            korNumberField.setFocus();
                            return;
                        }
                    } else {
                        // With two or more rows, paging is shown from the first row, so Prev
                        // starts disabled. Exit becomes "&Back" and the layout matches the one
                        // onFind sets.
                        nextButton.visible = true;
                        previousButton.visible = true;
                        previousButton.enabled = false;
                        // In DELETE too the member's further rows can be paged to and
                        // deleted, as in UPDATE.
                        if (mode_ == Mode::Delete) nextButton.enabled = true;
                        exitButton.caption = "&Back";
                        updateButton.enabled = true;
                        addButton.enabled = false;
                        setButtonLayout(3360, 4680, 6000, 7320, 600, 1920);
                    }
                }
            } else {
                opened_ = true;
            }
            // In Search, a found or refused number leaves the amounts shut and hands focus to
            // Find, skipping the remark-date update below.
            if (mode_ == Mode::Search) {
                penaltyField.enabled = false;
                amountPaidField.enabled = false;
                findButton.setFocus();
                return;
            }
        }
        // Runs for every mode but Search, and also after an empty number in Search.
        showRemarkDate();
        korNumberField.maxLength = 12;
        switch (mode_) {
            case Mode::None:
                findButton.setFocus();
                break;
            case Mode::Update:
                if (opened_) {
                    penaltyField.selectAll();
                    penaltyField.setFocus();
                } else {
                    korNumberField.setFocus();
                }
                break;
            case Mode::Add:
                surnameField.selectAll();
                break;
            case Mode::Search:
            case Mode::Delete:
                break;
        }
    } catch (const std::exception& e) {
        // Any failure during the check or search ends in the support message with the exception's
        // text, leaving the field as it stood.
        ui().msgBox(messages::kSupport + std::string(e.what()));
    }
}

// Resets the fields, the session record, both changed flags and opened_, and sets the member's row
// count to 0. The name fields are also disabled, so Add has to open them again.
void FileUpdateScreen::clearNotFound() {
    store::Session& s = context_.session;
    nextButton.enabled = false;
    previousButton.enabled = false;
    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField}) box->enabled = false;
    for (forms::TextBox* box :
         {&surnameField, &givenNameField, &middleInitialField, &loanTypeField, &remarksField, &loanDateField})
        box->setText("");
    for (forms::TextBox* box : {&loanAmountField, &penaltyField, &amountPaidField}) box->setText("0.00");
    remarkDateField.visible = false;
    remarkDateLabel.visible = false;
    s.loanRec = store::LoanRec{};
    surnameChanged_ = false;
    loanTypeChanged_ = false;
    opened_ = false;
    s.korLoanCount = 0;
}

// The first of the member's rows, as stored.
void FileUpdateScreen::showFoundRow() {
    loanDateField.maxLength = 10;
    givenNameField.setText(walk_.field("givenname").asText());
    middleInitialField.setText(walk_.field("midinit").asText());
    loanTypeField.setText(walk_.field("loantype").asText());
    loanDateField.setText(walk_.field("dategranted").asText());
    remarksField.setText(walk_.field("remarks").asText());
    surnameField.setText(walk_.field("surname").asText());
    penaltyField.setText(text::formatNumber(walk_.field("penaltyamount").asDouble(), "###,##0.00"));
    amountPaidField.setText(text::formatNumber(walk_.field("amountpaid").asDouble(), "#,###,##0.00"));
    loanAmountField.setText(text::formatNumber(walk_.field("loanamount").asDouble(), "###,##0.00"));

    const std::string remark = text::toUpper(text::trim(walk_.field("remarks").asText()));
    if (remark.empty()) {
        hideRemarkDate();
        return;
    }
    // A remark other than H or T keeps the previous label caption, yet the date row is still shown
    // for it.
    remarkDateLabel.caption = remark == "H"   ? "Hire Date"
                              : remark == "T" ? "Termination Date"
                                              : remarkDateLabel.caption;
    // The stored remark date is copied into the session record as well as the field, because
    // showRemarkDate later reads the field back into the record.
    context_.session.loanRec.dateremark = walk_.field("dateremark").asText();
    remarkDateField.visible = true;
    remarkDateLabel.visible = true;
    remarkDateFormatLabel.visible = true;
    remarkDateField.maxLength = 10;
    remarkDateField.setText(walk_.field("dateremark").asText());
}

// Add, Update and Delete keep their mode; a search from None becomes Search. memberLoans replaces
// walk_ with this member's rows, so Back must later call reopenAll.
void FileUpdateScreen::findKorNumber(const std::string& korno) {
    store::Session& s = context_.session;
    try {
        if (mode_ != Mode::Add && mode_ != Mode::Update && mode_ != Mode::Delete) mode_ = Mode::Search;
        // The first row and the count in one look-up.
        std::size_t loans = 0;
        walk_ = memberLoans(database_, korno, &loans);
        if (loans == 0) {
            clearNotFound();
            switch (mode_) {
                case Mode::Search:
                    if (ui().msgBox(messages::kSearchAnother, Buttons::YesNo, Icon::None, "Search") ==
                        Answer::Yes) {
                        korNumberField.selectAll();
                        korNumberField.setFocus();
                        return;
                    }
                    // Answering No empties the number and presses Exit. Its caption is "&Back"
                    // after Find, but "&Exit" after a search from None, which closes the screen;
                    // korEnter checks isLoaded() for that case.
                    korNumberField.setText("");
                    fieldsFrame.enabled = false;
                    exitButton.press();
                    return;
                case Mode::Delete:
                    ui().msgBox(messages::kNotFound);
                    nextButton.enabled = false;
                    previousButton.enabled = false;
                    korNumberField.setFocus();
                    return;
                case Mode::Update:
                    ui().msgBox(messages::kNotFound);
                    korNumberField.setText("");
                    korNumberField.setFocus();
                    return;
                // A new member in Add: Yes opens the three name fields for typing; No empties the
                // number.
                case Mode::Add:
                    if (ui().msgBox(messages::kAddThis, Buttons::YesNo, Icon::None, messages::kAddConfirmationTitle) ==
                        Answer::Yes) {
                        for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField})
                            box->enabled = true;
                        surnameField.setFocus();
                    } else {
                        korNumberField.setText("");
                        korNumberField.setFocus();
                    }
                    return;
                case Mode::None:
                    return;
            }
            return;
        }

        // Only here does opened_ become true for a found member. The count then drives korEnter's
        // paging choices.
        s.korLoanCount = static_cast<long>(loans);
        // The walk already stands on the member's first row.
        opened_ = true;
        showFoundRow();
        switch (mode_) {
            case Mode::Add: {
                const std::string question = std::to_string(s.korLoanCount) + messages::kLoansExist;
                // For a member who already has rows, Yes keeps their shown names and disables the
                // name fields, so only the loan fields are typed. No clears everything and returns
                // before the record is loaded.
                if (ui().msgBox(question, Buttons::YesNo, Icon::None, messages::kAddConfirmationTitle) == Answer::Yes) {
                    surnameField.selectAll();
                    for (forms::TextBox* box : {&surnameField, &givenNameField, &middleInitialField})
                        box->enabled = false;
                    loanTypeField.setFocus();
                } else {
                    korNumberField.setText("");
                    clearFields();
                    korNumberField.setFocus();
                    return;
                }
                break;
            }
            case Mode::Search:
                nextButton.enabled = true;
                korNumberField.setFocus();
                break;
            case Mode::Update:
                nextButton.enabled = true;
                penaltyField.enabled = true;
                amountPaidField.enabled = true;
                penaltyField.setFocus();
                break;
            case Mode::Delete:
            case Mode::None:
                break;
        }
        // The found row is copied into the session record in every mode. Add then starts the new
        // loan from it.
        store::loadLoanRec(s.loanRec, walk_, [this] { hideRemarkDate(); });
        if (mode_ == Mode::Add) startNewLoan();
    } catch (const std::exception& e) {
        // Shows the database's error code (0 when the exception is not a store::DbError) before
        // the exception's text.
        ui().msgBox(messages::kSupport + std::to_string(errorNumber(e)) + " " + e.what());
    }
}

}  // namespace tav::update
