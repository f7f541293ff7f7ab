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

// Key codes that nameKeyPress takes as a typed Ñ or ñ.
constexpr int kEnyeUpper = 209;
constexpr int kEnyeLower = 241;

// A box whose text is already upper-case is not rewritten.
void upperCase(forms::TextBox& box) {
    const std::string upper = text::toUpper(box.text());
    if (upper != box.text()) box.setText(upper);
}

}  // namespace

// Hooks every data field's key, change, focus and validate events to the handlers below. A
// Validate handler that sets its flag to true keeps the focus in the field.
void FileUpdateScreen::wireDataFields() {
    surnameField.KeyPress = [this](int& k) { nameKeyPress(surnameField, givenNameField, k, true); };
    // Marks that the surname was edited, so validateSurname refuses an empty surname only after an
    // edit.
    surnameField.Change = [this] { surnameChanged_ = true; };
    surnameField.Validate = [this](bool& cancel) { validateSurname(cancel); };
    givenNameField.KeyPress = [this](int& k) { nameKeyPress(givenNameField, middleInitialField, k, true); };
    givenNameField.Validate = [this](bool&) { upperCase(givenNameField); };
    middleInitialField.KeyPress = [this](int& k) {
        nameKeyPress(middleInitialField, loanTypeField, k, false);
    };
    middleInitialField.Validate = [this](bool&) { upperCase(middleInitialField); };
    loanTypeField.KeyPress = [this](int& k) { onLoanTypeKey(k); };
    loanTypeField.Change = [this] { loanTypeChanged_ = true; };
    loanTypeField.Validate = [this](bool& cancel) { validateLoanType(cancel); };
    loanDateField.KeyPress = [this](int& k) { onLoanDateKey(k); };
    // These four fields select their whole text on entry, so typing replaces it.
    for (forms::TextBox* box : {&givenNameField, &middleInitialField, &loanTypeField, &loanDateField})
        box->GotFocus = [box] { box->selectAll(); };

    // Entry to an amount field saves its trimmed text, which amountKeyPress puts back on Escape.
    loanAmountField.GotFocus = [this] { amountGotFocus(loanAmountField, oldLoanAmount_); };
    loanAmountField.KeyPress = [this](int& k) {
        amountKeyPress(loanAmountField, oldLoanAmount_, penaltyField, k);
    };
    // takeAmount gives nullopt when it refuses the amount, and the validation is then cancelled.
    loanAmountField.Validate = [this](bool& c) {
        c = !takeAmount(loanAmountField, AmountField::LoanAmount, messages::kLoanAmtNotNumeric);
    };
    penaltyField.GotFocus = [this] { amountGotFocus(penaltyField, oldPenalty_); };
    penaltyField.KeyPress = [this](int& k) { amountKeyPress(penaltyField, oldPenalty_, amountPaidField, k); };
    penaltyField.Validate = [this](bool& c) {
        c = !takeAmount(penaltyField, AmountField::Penalty, messages::kPenAmtNotNumeric);
    };
    amountPaidField.GotFocus = [this] { amountGotFocus(amountPaidField, oldAmountPaid_); };
    amountPaidField.KeyPress = [this](int& k) {
        amountKeyPress(amountPaidField, oldAmountPaid_, remarksField, k);
    };
    amountPaidField.Validate = [this](bool& c) {
        c = !takeAmount(amountPaidField, AmountField::AmountPaid, messages::kAmtPaidNotNumeric);
    };

    remarksField.KeyPress = [this](int& k) { onRemarksKey(k); };
    remarksField.Validate = [this](bool& cancel) { cancel = !remarksRule(); };
    remarkDateField.KeyPress = [this](int& k) { onRemarkDateKey(k); };
}

// Surname, given name and middle initial: Enter upper-cases and moves on; in the names Ñ or ñ
// is typed as N.
void FileUpdateScreen::nameKeyPress(forms::TextBox& box, forms::TextBox& next, int& KeyAscii, bool enye) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        upperCase(box);
        next.setFocus();
    } else if (enye && (KeyAscii == kEnyeUpper || KeyAscii == kEnyeLower)) {
        KeyAscii = 0;
        box.setText(text::toUpper(box.text()) + "N");
        // Puts the caret after the last character with nothing selected; character length is used,
        // not bytes.
        box.select(static_cast<int>(text::length(box.text())), 0);
    }
}

void FileUpdateScreen::validateSurname(bool& cancel) {
    // Refuses an empty surname only when it was edited. The text is still upper-cased afterwards,
    // even when refused.
    if (surnameChanged_ && surnameField.text().empty()) {
        ui().msgBox(messages::kFillSurname, Buttons::OK, Icon::Critical, "Message");
        cancel = true;
    }
    upperCase(surnameField);
}

void FileUpdateScreen::onLoanTypeKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    upperCase(loanTypeField);
    // isLoanTypeOk refuses an empty text and "K", "U" and "O"; the focus moves on only for other
    // types.
    if (isLoanTypeOk(loanTypeField.text())) {
        loanDateField.setFocus();
    } else {
        ui().msgBox(messages::kInvalidLoanType, Buttons::OK, Icon::Exclamation, "Loan Type");
    }
}

void FileUpdateScreen::validateLoanType(bool& cancel) {
    // As with the surname, the empty check applies only after an edit; a refused field returns
    // before being upper-cased.
    if (loanTypeChanged_ && loanTypeField.text().empty()) {
        ui().msgBox(messages::kEmptyLoanType, Buttons::OK, Icon::Critical, "Error");
        cancel = true;
        return;
    }
    upperCase(loanTypeField);
}

void FileUpdateScreen::onLoanDateKey(int& KeyAscii) {
    // Escape in the loan date closes the whole screen.
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeScreen();
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    auto toLoanAmount = [this] {
        loanAmountField.selectAll();
        loanAmountField.setFocus();
    };
    // Outside Add mode, Enter goes to the amount without expanding or checking the date.
    if (mode_ != Mode::Add) {
        toLoanAmount();
        return;
    }
    // nullopt when the text is neither blank, a number nor a date; the field then keeps its text
    // and the focus.
    const std::optional<std::string> expanded = expandDateIn(loanDateField);
    if (!expanded) return;
    const platform::DateTime now = context_.clock.now();
    // Today's date comes from the context clock; a date after it is Invalid.
    const DateCheck check = isLoanDateValid(*expanded, {now.year, now.month, now.day});
    if (check == DateCheck::TooShort) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, messages::kAddConfirmTitle);
        loanDateField.setFocus();
    }
    if (check != DateCheck::Valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, messages::kLoanDateTitle);
        loanDateField.selectAll();
        return;
    }
    toLoanAmount();
}

std::optional<std::string> FileUpdateScreen::expandDateIn(forms::TextBox& box) {
    const std::string typed = text::trim(box.text());
    // Text that is neither blank, a number nor a date is left as typed.
    if (!isBlankNumberOrDate(typed)) return std::nullopt;
    const std::string expanded = expandDate(typed);
    // Once a date is shown in full, both date fields take its ten characters.
    if (expanded != typed) {
        loanDateField.maxLength = 10;
        remarkDateField.maxLength = 10;
    }
    // A blank text becomes empty, and a text with a '/' is kept as it stands.
    box.setText(expanded);
    return expanded;
}

void FileUpdateScreen::amountGotFocus(forms::TextBox& box, std::string& old) {
    // Trimmed, so Escape puts back the text without its surrounding blanks.
    old = text::trim(box.text());
    box.selectAll();
}

void FileUpdateScreen::amountKeyPress(forms::TextBox& box, const std::string& old, forms::Control& next,
                                      int& KeyAscii) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        next.setFocus();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        // Restores the text saved on entry; the focus stays in the field.
        box.setText(old);
    }
}

// The one check of an amount on its way into a row, as the field is left and again at Commit
// and Update (a field can be filled or left without its check): a text that is not a number
// shows the field's message; an amount, taken to the cent as it will be stored, that the
// diskette file could not hold in its place shows why. The field then shows the amount to the
// cent. nullopt when refused, and the field keeps the focus.
std::optional<text::Money> FileUpdateScreen::takeAmount(forms::TextBox& box, AmountField field,
                                                        const char* message) {
    const std::optional<AmountCheck> check = checkAmount(box.text(), field);
    if (!check) {
        ui().msgBox(message, Buttons::OK, Icon::Critical, "Error");
        return std::nullopt;
    }
    // The amount to the cent is shown, even for an amount that is then refused.
    box.setText(check->shown);
    box.maxLength = 10;
    // A refusal is shown with the message box's default buttons and icon, and the field keeps the
    // focus.
    if (check->refusal != nullptr) {
        ui().msgBox(check->refusal);
        return std::nullopt;
    }
    return check->amount;
}

void FileUpdateScreen::onRemarksKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    // Cleared before the focus moves, so that a Validate fired by the move sets it and the check
    // after the branch does not run the rule twice.
    remarksRuleRan_ = false;
    if (text::trim(remarksField.text()).empty()) {
        // In any other mode an empty remark leaves the focus here, and the rule then runs
        // directly.
        if (mode_ == Mode::Update) updateButton.setFocus();
        if (mode_ == Mode::Add) addButton.setFocus();
    } else {
        remarksField.setText(text::toUpper(text::trim(remarksField.text())));
        // In Add mode a remark date of six characters or fewer has not been expanded yet, so the
        // field allows six; otherwise it allows the expanded ten.
        const bool typingNewDate =
            mode_ == Mode::Add && text::length(text::trim(remarkDateField.text())) <= 6;
        remarkDateField.maxLength = typingNewDate ? 6 : 10;
        remarkDateLabel.visible = true;
        remarkDateFormatLabel.visible = true;
        remarkDateField.visible = true;
        remarkDateField.selectAll();
        remarkDateField.setFocus();
    }
    // The rule runs once: as the field is left, or here when the focus stayed.
    if (!remarksRuleRan_) remarksRule();
}

bool FileUpdateScreen::remarksRule() {
    // Set first, so onRemarksKey knows the rule has already run.
    remarksRuleRan_ = true;
    upperCase(remarksField);
    const std::string& typed = remarksField.text();
    const std::string remark = text::trim(typed);
    // Accepts "H" or "T" (blanks around allowed), an empty text or a single blank; anything else
    // is refused and the focus goes back to the field.
    if (remark != "H" && remark != "T" && !typed.empty() && typed != " ") {
        ui().msgBox(messages::kValidRemarks);
        remarksField.setFocus();
        return false;
    }
    // Stores the typed text, upper-cased but not trimmed, into the session's loan record.
    context_.session.loanRec.remarks = typed;
    showRemarkDate();
    // T or H needs a date, so its label names the date and the date field takes the focus; any
    // other accepted remark hides the date field.
    if (remark == "T" || remark == "H") {
        remarkDateLabel.caption = remark == "T" ? "Termination Date" : "Hire Date";
        remarkDateField.setFocus();
    } else {
        remarkDateLabel.caption = " ";
        remarkDateFormatLabel.visible = false;
        remarkDateField.visible = false;
    }
    return true;
}

void FileUpdateScreen::onRemarkDateKey(int& KeyAscii) {
    // Escape in the remark date acts as a press of the exit button rather than closing directly.
    if (KeyAscii == Escape) {
        KeyAscii = 0;
        exitButton.press();
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    const std::optional<std::string> expanded = expandDateIn(remarkDateField);
    if (!expanded) return;
    // A blank remark date is Valid, so Enter goes on without one.
    const DateCheck check = isRemarkDateValid(*expanded);
    if (check == DateCheck::TooShort) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, messages::kAddConfirmTitle);
        remarkDateField.setFocus();
    }
    if (check != DateCheck::Valid) {
        ui().msgBox(messages::kInvalidDate, Buttons::OK, Icon::Exclamation, messages::kLoanDateTitle);
        remarkDateField.selectAll();
        return;
    }
    // A valid date moves the focus to the button of the current mode.
    if (mode_ == Mode::Update) updateButton.setFocus();
    if (mode_ == Mode::Add) addButton.setFocus();
}

}  // namespace tav::update
