#pragma once

#include <string>

#include "forms/control.h"

namespace tav::forms {

// A one-line entry field. Positions and lengths count characters, not bytes.
class TextBox : public Control {
  public:
    TextBox(Form& form, std::string name);

    bool canHaveFocus() const override { return true; }

    const std::string& text() const { return text_; }
    // Setting the text from code raises Change when it differs, as typing does.
    void setText(std::string text);

    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void select(int start, int length);
    void selectAll();
    std::string selectedText() const;
    // The word around `position` (a run of characters other than blanks), as a double-click picks it.
    void selectWordAt(int position);

    int maxLength = 0;  // 0: no limit
    bool locked = false;
    char32_t passwordChar = 0;

    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

  private:
    void replaceSelection(const std::u32string& with);

    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
};

}  // namespace tav::forms
