/*
 * Form runtime. It holds the registered controls, the focused control and the load, visible and
 * modal flags, and it routes clicks, keys, typed text and clipboard actions to controls. setFocus
 * runs Validate and LostFocus on the old control before GotFocus on the new one, lets those
 * handlers redirect the move, and only records the target while the form is hidden. Handlers may
 * unload the form, so delivery rechecks loaded_ after calling into them.
 */
#include "forms/form.h"

#include <algorithm>

#include "forms/controls.h"
#include "forms/keys.h"
#include "forms/textbox.h"
#include "text/strings.h"

namespace tav::forms {

Form::Form(Ui& ui, std::string name) : ui_(ui), name_(std::move(name)) {}

void Form::registerControl(Control* control) {
    // tabIndex may be changed later, and nextInTabOrder sorts stably on it, so equal indexes keep
    // registration order.
    control->tabIndex = static_cast<int>(controls_.size());
    controls_.push_back(control);
}

Control* Form::find(std::string_view name) const {
    for (Control* c : controls_)
        if (c->name() == name) return c;
    return nullptr;
}

namespace {

// Returns the first enabled, visible button in registration order that has the given flag
// (isDefault or isCancel) set.
Button* buttonWhere(const std::vector<Control*>& controls, bool Button::*flag) {
    for (Control* c : controls) {
        if (c->kind() != ControlKind::Button) continue;
        auto* b = static_cast<Button*>(c);
        if (b->*flag && b->isEnabled() && b->isVisible()) return b;
    }
    return nullptr;
}

}  // namespace

Control* Form::defaultButton() const { return buttonWhere(controls_, &Button::isDefault); }
Control* Form::escapeButton() const { return buttonWhere(controls_, &Button::isCancel); }

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    unloaded_ = false;
    onLoad();
}

void Form::show() {
    load();
    if (!loaded_) return;
    visible_ = true;
    ui_.show(*this);
}

void Form::showModal() {
    // Shows this form modally, then each form that ui_.takeSuccessor() returns after the previous
    // one closes, until it returns null.
    for (Form* form = this; form != nullptr; form = ui_.takeSuccessor()) {
        form->load();
        if (!form->loaded_) continue;
        form->visible_ = true;
        form->modal_ = true;
        try {
            ui_.showModal(*form);
        } catch (...) {
            form->modal_ = false;
            ui_.setSuccessor(nullptr);
            throw;
        }
        form->modal_ = false;
    }
}

void Form::showModalInPlaceOf(Form& closing) {
    // A closing form that is modal and already hidden is still inside its showModal loop. This
    // form is queued as its successor and opened by that loop rather than nested inside it.
    if (closing.modal_ && !closing.visible_) {
        ui_.setSuccessor(this);
        return;
    }
    showModal();
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    ui_.formClosed(*this);
}

void Form::unload(UnloadMode mode) {
    if (!loaded_) return;
    bool cancel = false;
    onQueryUnload(cancel, mode);
    // Either handler may cancel, or may unload the form itself; both end this call.
    if (cancel || !loaded_) return;
    onUnload(cancel);
    if (cancel || !loaded_) return;
    loaded_ = false;
    unloaded_ = true;
    visible_ = false;
    active_ = nullptr;
    ui_.formClosed(*this);
}

void Form::closeByFrame() { unload(UnloadMode::FromFrame); }

void Form::activate() {
    if (!loaded_ || !visible_) return;
    onActivate();
    // onActivate may hide the form, unload it or set the focus. The first control is focused only
    // if none of these happened.
    if (loaded_ && visible_ && active_ == nullptr) focusInitialControl();
}

void Form::focusInitialControl() {
    Control* first = nextInTabOrder(nullptr);
    if (first == nullptr) return;
    active_ = first;
    if (first->GotFocus) first->GotFocus();
}

namespace {

bool inGroupOf(const Control* c, const Control* option) {
    return option != nullptr && option->kind() == ControlKind::OptionButton &&
           c->kind() == ControlKind::OptionButton && c->container == option->container;
}

// Tab reaches an option group through its selected member only.
bool groupHasOtherSelection(const Form& form, const OptionButton& option) {
    for (Control* c : form.controls())
        if (c != &option && inGroupOf(c, &option) && static_cast<OptionButton*>(c)->value()) return true;
    return false;
}

}  // namespace

Control* Form::nextInTabOrder(const Control* from, bool backwards) const {
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
    if (backwards) std::reverse(order.begin(), order.end());
    auto start = std::find(order.begin(), order.end(), from);
    std::size_t n = order.size();
    // Starts just after `from`, or at the first control when `from` is null or absent, and wraps
    // round once.
    std::size_t begin = start == order.end() ? 0 : static_cast<std::size_t>(start - order.begin()) + 1;
    for (std::size_t step = 0; step < n; ++step) {
        Control* c = order[(begin + step) % n];
        if (c == from || !c->isFocusable() || !c->tabStop) continue;
        // Skips the rest of the current option group, so Tab leaves a group in one step.
        if (inGroupOf(c, from)) continue;
        // An unselected option is skipped when another in its group is selected. In a group with
        // nothing selected, the first member in tab order is reached.
        if (c->kind() == ControlKind::OptionButton && !static_cast<OptionButton*>(c)->value() &&
            groupHasOtherSelection(*this, *static_cast<OptionButton*>(c)))
            continue;
        return c;
    }
    return nullptr;
}

bool Form::setFocus(Control& target) {
    if (&target.form() != this || !target.isFocusable()) return false;
    // A Validate or LostFocus handler that calls setFocus during a move only changes where the
    // move ends.
    if (inFocusMove_) {
        redirect_ = &target;
        return true;
    }
    if (!visible_) {
        // Before the window shows, the focus is only remembered; events follow at activation.
        active_ = &target;
        return true;
    }
    Control* from = active_;
    if (from == &target) return true;

    inFocusMove_ = true;
    redirect_ = &target;
    // Validation runs only if the outgoing control has a Validate handler and the target has
    // causesValidation set. Cancelling keeps the focus where it was.
    if (from != nullptr && from->Validate && target.causesValidation) {
        bool cancel = false;
        from->Validate(cancel);
        if (cancel) {
            inFocusMove_ = false;
            redirect_ = nullptr;
            return false;
        }
    }
    if (from != nullptr && from->LostFocus) from->LostFocus();
    Control* to = redirect_;
    inFocusMove_ = false;
    redirect_ = nullptr;
    // If a LostFocus handler unloaded the form, the move ends without GotFocus.
    if (!loaded_) return false;

    // If the redirected target became unfocusable, the focus stays on the old control.
    if (to == nullptr || !to->isFocusable()) to = from;
    active_ = to;
    if (to != from && to != nullptr && to->GotFocus) to->GotFocus();
    return active_ == &target;
}

void Form::pressKey(int keyCode, int shiftState) {
    if (keyCode == key::Tab) {
        if (Control* next = nextInTabOrder(active_, shiftState & shift::Shift)) setFocus(*next);
        return;
    }
    int ascii = 0;
    if (keyCode == key::Return || keyCode == key::Escape || keyCode == key::Back || keyCode == key::Space) {
        ascii = keyCode;
    } else if (keyCode >= 'A' && keyCode <= 'Z') {
        // Letters give lower case unless Shift is held. Shifted digits and other keys give no
        // character, so Shift+5 delivers only KeyDown.
        ascii = (shiftState & shift::Shift) ? keyCode : keyCode - 'A' + 'a';
    } else if (keyCode >= '0' && keyCode <= '9' && !(shiftState & shift::Shift)) {
        ascii = keyCode;
    }
    if (shiftState & (shift::Ctrl | shift::Alt)) ascii = 0;
    deliverKey(keyCode, shiftState, ascii);
}

void Form::typeChar(char32_t ch) {
    int keyCode = 0;
    if (ch >= U'a' && ch <= U'z')
        keyCode = static_cast<int>(ch - U'a' + U'A');
    else if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') || ch == U' ')
        keyCode = static_cast<int>(ch);
    // Upper-case letters report Shift, as pressKey would. Characters with no key, such as
    // punctuation, get code 0 and so reach only KeyPress.
    int shiftState = (ch >= U'A' && ch <= U'Z') ? shift::Shift : 0;
    deliverKey(keyCode, shiftState, static_cast<int>(ch));
}

void Form::typeText(std::string_view utf8) {
    for (char32_t ch : text::toUtf32(utf8)) {
        // Stops as soon as a handler unloads the form; the rest of the text is dropped.
        if (!loaded_) return;
        typeChar(ch);
    }
}

void Form::deliverKey(int keyCode, int shiftState, int keyAscii) {
    if (!loaded_) return;
    Control* c = active_;
    bool onButton = c != nullptr && c->kind() == ControlKind::Button;
    // Enter presses the default button, unless another button has the focus: that one then
    // sees the key in its KeyPress and is pressed if the handler lets the key through.
    if (keyAscii == key::Return) {
        Control* d = defaultButton();
        if (d != nullptr && (!onButton || c == d)) {
            static_cast<Button*>(d)->press();
            return;
        }
    }
    if (keyAscii == key::Escape) {
        // Escape goes to an enabled, visible cancel button whichever control has the focus.
        if (auto* b = static_cast<Button*>(escapeButton())) {
            b->press();
            return;
        }
    }
    if (c == nullptr) return;

    int code = keyCode;
    // KeyDown receives the code by reference, and a handler that sets it to 0 suppresses
    // defaultKeyDown. Setting keyAscii to 0 in KeyPress suppresses defaultKeyPress in the same
    // way.
    if (c->KeyDown && code != 0) c->KeyDown(code, shiftState);
    if (!loaded_) return;
    if (code != 0) c->defaultKeyDown(code, shiftState);
    if (!loaded_ || keyAscii == 0) return;
    int ascii = keyAscii;
    if (c->KeyPress) c->KeyPress(ascii);
    if (!loaded_ || ascii == 0) return;
    c->defaultKeyPress(ascii);
}

void Form::click(Control& control) {
    if (!loaded_ || !control.isEnabled() || !control.isVisible()) return;
    if (control.canHaveFocus()) {
        setFocus(control);
        // A click on a focusable control acts only if that control really got the focus, so a
        // cancelling Validate swallows the click.
        if (active_ != &control) return;
    }
    switch (control.kind()) {
        case ControlKind::OptionButton: {
            auto& option = static_cast<OptionButton&>(control);
            // Clicking the option that is already selected raises Click directly; otherwise
            // setValue clears the group and raises Click.
            if (option.value()) {
                if (option.Click) option.Click();
            } else {
                option.setValue(true);
            }
            break;
        }
        case ControlKind::Button:
            static_cast<Button&>(control).press();
            break;
        default:
            if (control.Click) control.Click();
    }
}

void Form::doubleClick(Control& control) {
    if (!loaded_ || !control.isEnabled() || !control.isVisible()) return;
    // A double click selects the word at the caret only in a text box that already has the focus.
    if (control.kind() == ControlKind::TextBox && active_ == &control)
        static_cast<TextBox&>(control).selectWordAt(static_cast<TextBox&>(control).selStart());
    if (control.DblClick) control.DblClick();
}

namespace {

TextBox* focusedTextBox(Control* active) {
    if (active == nullptr || active->kind() != ControlKind::TextBox) return nullptr;
    return static_cast<TextBox*>(active);
}

}  // namespace

bool Form::canCopy() const {
    const TextBox* box = focusedTextBox(active_);
    return loaded_ && box != nullptr && box->passwordChar == 0 && box->selLength() > 0;
}

bool Form::canEdit() const {
    const TextBox* box = focusedTextBox(active_);
    return loaded_ && box != nullptr && !box->locked && box->isEnabled();
}

std::string Form::copySelection() const { return canCopy() ? focusedTextBox(active_)->selectedText() : ""; }

std::string Form::cutSelection() {
    if (!canCopy() || !canEdit()) return {};
    std::string cut = copySelection();
    // The cut is sent as a Delete key press, so it passes through the same KeyDown handling as a
    // real Delete key.
    pressKey(key::Delete);
    return cut;
}

void Form::paste(std::string_view utf8) {
    if (!canEdit()) return;
    Control* box = active_;
    for (char32_t ch : text::toUtf32(utf8)) {
        // Stops when a handler unloads the form or moves the focus away from the box being pasted
        // into.
        if (!loaded_ || active_ != box) return;
        // A line break or a tab copied with the text is no key the clerk meant to press here.
        if (ch < 0x20 || (ch >= 0x7f && ch < 0xa0)) continue;
        typeChar(ch);
    }
}

void Form::selectAllText() {
    if (TextBox* box = focusedTextBox(active_)) box->selectAll();
}

}  // namespace tav::forms
