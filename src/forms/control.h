#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tav::forms {

class Form;
class Frame;

enum class ControlKind { Label, TextBox, Button, OptionButton, Frame, ComboBox, ListBox, Picture, Line };
enum class Align { Left, Center, Right };

// Positions and sizes are in twips (1440 per inch), as the screens are laid out.
struct Geometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A control holds its properties as plain data; the front end reads them after each event.
// It registers itself with its form on construction, so declaration order is the tab order.
class Control {
  public:
    Control(Form& form, std::string name, ControlKind kind);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    Form& form() const { return form_; }

    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool tabStop = true;
    bool causesValidation = true;
    int tabIndex = 0;
    Geometry geometry;
    Align alignment = Align::Left;
    int fontSize = 8;
    bool bold = false;
    // A colour value 0x00BBGGRR; none: the desktop's own.
    std::optional<std::uint32_t> backColor;
    // The frame that holds this control; a disabled or hidden frame disables or hides it too.
    Frame* container = nullptr;

    bool isEnabled() const;
    bool isVisible() const;
    virtual bool canHaveFocus() const { return false; }
    bool isFocusable() const { return canHaveFocus() && isEnabled() && isVisible(); }
    bool hasFocus() const;

    // Moves the focus here through the form's rules (Validate, LostFocus, GotFocus).
    bool setFocus();
    void move(int left, int top, int width = -1, int height = -1);

    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(bool& cancel)> Validate;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> Change;

    // Default reaction to a key no handler swallowed.
    virtual void defaultKeyDown(int keyCode, int shift);
    virtual void defaultKeyPress(int keyAscii);

  protected:
    void raise(const std::function<void()>& handler) {
        if (handler) handler();
    }

  private:
    Form& form_;
    std::string name_;
    ControlKind kind_;
};

}  // namespace tav::forms
