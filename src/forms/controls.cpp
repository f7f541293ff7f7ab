/*
 * Constructors and key handling for the concrete controls. Labels, frames, pictures and lines
 * clear tabStop, while buttons, option buttons and lists override canHaveFocus and the default key
 * hooks that the form calls after a control's own KeyDown or KeyPress handler. An option button
 * finds its group by scanning the form for option buttons with the same container.
 */
#include "forms/controls.h"

#include "forms/form.h"
#include "forms/keys.h"

namespace tav::forms {

Label::Label(Form& form, std::string name, std::string text)
    : Control(form, std::move(name), ControlKind::Label) {
    caption = std::move(text);
    tabStop = false;
}

Frame::Frame(Form& form, std::string name, std::string text)
    : Control(form, std::move(name), ControlKind::Frame) {
    caption = std::move(text);
    tabStop = false;
}

Picture::Picture(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Picture) {
    tabStop = false;
}

Line::Line(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Line) {
    tabStop = false;
}

Button::Button(Form& form, std::string name, std::string text)
    : Control(form, std::move(name), ControlKind::Button) {
    caption = std::move(text);
}

void Button::press() { raise(Click); }

void Button::defaultKeyPress(int keyAscii) {
    // A Space or Return that the KeyPress handler let through clicks the button as a mouse press
    // does.
    if (keyAscii == key::Space || keyAscii == key::Return) press();
}

OptionButton::OptionButton(Form& form, std::string name, std::string text)
    : Control(form, std::move(name), ControlKind::OptionButton) {
    caption = std::move(text);
}

namespace {

// Builds the group in the form's registration order, including this option itself; options with a
// null container form one top-level group.
std::vector<OptionButton*> groupOf(const OptionButton& option) {
    std::vector<OptionButton*> group;
    for (Control* c : option.form().controls()) {
        if (c->kind() == ControlKind::OptionButton && c->container == option.container)
            group.push_back(static_cast<OptionButton*>(c));
    }
    return group;
}

}  // namespace

void OptionButton::setValue(bool on) {
    // Clearing touches only this button and raises no Click.
    if (!on) {
        value_ = false;
        return;
    }
    for (OptionButton* other : groupOf(*this))
        if (other != this) other->value_ = false;
    value_ = true;
    raise(Click);
}

void OptionButton::defaultKeyDown(int keyCode, int) {
    bool back = keyCode == key::Up || keyCode == key::Left;
    bool forward = keyCode == key::Down || keyCode == key::Right;
    if (!back && !forward) return;
    std::vector<OptionButton*> group = groupOf(*this);
    std::size_t here = 0;
    while (group[here] != this) ++here;
    for (std::size_t step = 1; step < group.size(); ++step) {
        // Walks the group cyclically. With 4 members and here = 1, Up tries 0, 3, 2 and Down tries
        // 2, 3, 0.
        std::size_t i = (here + (back ? group.size() - step : step)) % group.size();
        if (group[i]->isFocusable()) {
            // The selection follows only if the focus really moved, so a Validate handler that
            // cancels the move leaves the value alone.
            if (group[i]->setFocus()) group[i]->setValue(true);
            return;
        }
    }
}

void OptionButton::defaultKeyPress(int keyAscii) {
    if (keyAscii == key::Space && !value_) setValue(true);
}

ListBox::ListBox(Form& form, std::string name, ControlKind kind) : Control(form, std::move(name), kind) {}

void ListBox::setListIndex(int index) {
    // Any out-of-range index becomes -1, which clears the selection and raises Click if something
    // was selected.
    if (index < -1 || index >= static_cast<int>(items.size())) index = -1;
    if (index == listIndex_) return;
    listIndex_ = index;
    raise(Click);
}

std::string ListBox::selectedText() const {
    return listIndex_ >= 0 && listIndex_ < static_cast<int>(items.size()) ? items[listIndex_] : std::string{};
}

void ListBox::clear() {
    items.clear();
    listIndex_ = -1;
}

void ListBox::defaultKeyDown(int keyCode, int) {
    int last = static_cast<int>(items.size()) - 1;
    if (keyCode == key::Up && listIndex_ > 0) setListIndex(listIndex_ - 1);
    if (keyCode == key::Down && listIndex_ < last) setListIndex(listIndex_ + 1);
    if (keyCode == key::Home && last >= 0) setListIndex(0);
    if (keyCode == key::End && last >= 0) setListIndex(last);
}

ComboBox::ComboBox(Form& form, std::string name) : ListBox(form, std::move(name), ControlKind::ComboBox) {
    dropDown = true;
}

}  // namespace tav::forms
