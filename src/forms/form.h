#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/ui.h"

namespace tav::forms {

enum class BorderStyle { FixedSingle, FixedDialog, Sizable };
enum class UnloadMode { FromCode, FromFrame };

struct MenuEntry {
    std::string name;
    std::string caption;
    std::function<void()> Click;
};

// A screen: its controls, focus, key routing and life cycle. Screens derive from it and
// override the Form_ events they handle.
class Form {
  public:
    Form(Ui& ui, std::string name);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    Ui& ui() const { return ui_; }

    std::string caption;
    int width = 6000;  // inside size, twips
    int height = 4000;
    BorderStyle borderStyle = BorderStyle::FixedSingle;
    bool centered = true;
    std::vector<MenuEntry> menus;

    // Life cycle. Load runs once until the form is unloaded; a later use loads it afresh.
    void load();
    void show();
    void showModal();
    // Shows this form modally in place of `closing`, a modal form that has just hidden or
    // unloaded itself: its modal wait ends first and this form opens from the same place, so
    // screens that lead into one another do not nest without end. Returns at once in that case;
    // when `closing` is not such a form, this is showModal().
    void showModalInPlaceOf(Form& closing);
    void hide();
    void unload() { unload(UnloadMode::FromCode); }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool wasUnloaded() const { return unloaded_; }
    bool isModal() const { return modal_; }
    // Called by the front end each time the form becomes the active window.
    void activate();
    // The window's close box: onQueryUnload decides, then the form unloads.
    void closeByFrame();

    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(std::string_view name) const;
    Control* activeControl() const { return active_; }
    Control* defaultButton() const;
    Control* escapeButton() const;

    // Focus moves raise Validate (which may cancel), LostFocus and GotFocus. A LostFocus or
    // Validate handler may send the focus elsewhere; that target then wins, without a loop.
    bool setFocus(Control& target);
    // The next or previous control in tab order that can take the focus.
    Control* nextInTabOrder(const Control* from, bool backwards = false) const;

    // Input as the user gives it.
    void pressKey(int keyCode, int shift = 0);
    void typeText(std::string_view utf8);
    void typeChar(char32_t ch);
    void click(Control& control);
    void doubleClick(Control& control);

    // The clipboard's edits on the text box that has the focus; the front end holds the
    // clipboard. A paste types its characters one by one through the box's own key rules (a
    // field that refuses a key refuses it pasted too) and stops where the focus leaves the box;
    // a cut removes the selection as the Delete key does. A password box gives nothing to copy.
    std::string copySelection() const;
    std::string cutSelection();
    void paste(std::string_view utf8);
    void selectAllText();
    // What the edits may do now, for a menu that offers them.
    bool canCopy() const;
    bool canEdit() const;

  protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onQueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
    virtual void onUnload(bool& /*cancel*/) {}

  private:
    friend class Control;
    void registerControl(Control* control);
    void unload(UnloadMode mode);
    void focusInitialControl();
    void deliverKey(int keyCode, int shift, int keyAscii);

    Ui& ui_;
    std::string name_;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool inFocusMove_ = false;
    Control* redirect_ = nullptr;
};

}  // namespace tav::forms
