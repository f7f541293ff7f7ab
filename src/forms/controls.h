#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

namespace tav::forms {

class Label : public Control {
  public:
    Label(Form& form, std::string name, std::string caption = {});
};

class Frame : public Control {
  public:
    Frame(Form& form, std::string name, std::string caption = {});
};

class Picture : public Control {
  public:
    Picture(Form& form, std::string name);
};

// A separator line.
class Line : public Control {
public:
    Line(Form& form, std::string name);
};

class Button : public Control {
  public:
    Button(Form& form, std::string name, std::string caption = {});

    bool canHaveFocus() const override { return true; }
    // Presses the button from code: the same Click handler runs as for a mouse click.
    void press();
    void defaultKeyPress(int keyAscii) override;

    bool isDefault = false;  // Enter anywhere on the form presses it
    bool isCancel = false;   // Esc anywhere on the form presses it
};

// Option buttons with the same container form one group: selecting one clears the others.
class OptionButton : public Control {
  public:
    OptionButton(Form& form, std::string name, std::string caption = {});

    bool canHaveFocus() const override { return true; }
    bool value() const { return value_; }
    // Selecting raises Click, as a user's choice does.
    void setValue(bool on);
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

  private:
    bool value_ = false;
};

// A list of entries, one selected; a drop-down list when `dropDown` is set.
class ListBox : public Control {
  public:
    ListBox(Form& form, std::string name, ControlKind kind = ControlKind::ListBox);

    bool canHaveFocus() const override { return true; }
    std::vector<std::string> items;
    int listIndex() const { return listIndex_; }
    // Raises Click when the selection changes, as the platform's lists do.
    void setListIndex(int index);
    std::string selectedText() const;
    void clear();
    void addItem(std::string item) { items.push_back(std::move(item)); }
    void defaultKeyDown(int keyCode, int shift) override;

    bool dropDown = false;

  private:
    int listIndex_ = -1;
};

class ComboBox : public ListBox {
  public:
    ComboBox(Form& form, std::string name);
};

}  // namespace tav::forms
