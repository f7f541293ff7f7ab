/*
 * Edits a text box's text and selection from code and from keys. select keeps the start and length
 * inside the text. Every edit goes through replaceSelection, which works on a UTF-32 copy so
 * positions count characters, leaves the caret after what it inserted, and raises Change only when
 * the text really changed.
 */
#include "forms/textbox.h"

#include <algorithm>

#include "forms/keys.h"
#include "text/strings.h"

namespace tav::forms {

TextBox::TextBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::TextBox) {}

void TextBox::setText(std::string text) {
    // The selection goes back to the start even when the same text is set again.
    selStart_ = 0;
    selLength_ = 0;
    if (text == text_) return;
    text_ = std::move(text);
    raise(Change);
}

void TextBox::select(int start, int length) {
    int n = static_cast<int>(text::length(text_));
    selStart_ = std::clamp(start, 0, n);
    // On "abc", select(1, 10) gives start 1 and length 2, and select(5, 2) gives start 3 and
    // length 0.
    selLength_ = std::clamp(length, 0, n - selStart_);
}

void TextBox::selectAll() { select(0, static_cast<int>(text::length(text_))); }

std::string TextBox::selectedText() const { return text::substr(text_, selStart_, selLength_); }

void TextBox::selectWordAt(int position) {
    const std::u32string u = text::toUtf32(text_);
    const int n = static_cast<int>(u.size());
    const auto blank = [&u](int i) { return u[i] == U' ' || u[i] == U'\t'; };
    int start = std::clamp(position, 0, n);
    // Between a word and a blank, the word before the caret is the one meant.
    if (start == n || (blank(start) && start > 0 && !blank(start - 1))) --start;
    if (start < 0 || blank(start)) return;
    int end = start;
    while (start > 0 && !blank(start - 1)) --start;
    while (end < n && !blank(end)) ++end;
    select(start, end - start);
}

void TextBox::replaceSelection(const std::u32string& with) {
    std::u32string u = text::toUtf32(text_);
    u.replace(selStart_, selLength_, with);
    selStart_ += static_cast<int>(with.size());
    selLength_ = 0;
    std::string changed = text::toUtf8(u);
    if (changed == text_) return;
    text_ = std::move(changed);
    raise(Change);
}

void TextBox::defaultKeyPress(int keyAscii) {
    if (locked) return;
    if (keyAscii == key::Back) {
        if (selLength_ == 0) {
            if (selStart_ == 0) return;
            select(selStart_ - 1, 1);
        }
        replaceSelection({});
        return;
    }
    if (keyAscii < key::Space || keyAscii == 127) return;
    int length = static_cast<int>(text::length(text_));
    // Measures the text as it would be once the key replaces the selection. With maxLength 5 and
    // five characters, a key is refused unless some characters are selected.
    if (maxLength > 0 && length - selLength_ + 1 > maxLength) return;
    replaceSelection(std::u32string(1, static_cast<char32_t>(keyAscii)));
}

void TextBox::defaultKeyDown(int keyCode, int shiftState) {
    int n = static_cast<int>(text::length(text_));
    int anchor = selStart_;
    int caret = selStart_ + selLength_;
    int target = -1;
    switch (keyCode) {
        case key::Left:
            // Without Shift, a selection collapses to the side the arrow points to rather than
            // moving past it.
            target = selLength_ > 0 && !(shiftState & shift::Shift) ? selStart_ : caret - 1;
            break;
        case key::Right:
            target = selLength_ > 0 && !(shiftState & shift::Shift) ? caret : caret + 1;
            break;
        case key::Home:
            target = 0;
            break;
        case key::End:
            target = n;
            break;
        case key::Delete:
            if (locked) return;
            if (selLength_ == 0) {
                if (selStart_ >= n) return;
                select(selStart_, 1);
            }
            replaceSelection({});
            return;
        default:
            return;
    }
    target = std::clamp(target, 0, n);
    if (shiftState & shift::Shift) {
        // The old start is the anchor: with start 1 and length 2, Shift+Right gives target 4, so
        // the selection becomes start 1, length 3.
        select(std::min(anchor, target), std::abs(target - anchor));
    } else {
        select(target, 0);
    }
}

}  // namespace tav::forms
