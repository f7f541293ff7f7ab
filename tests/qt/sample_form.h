/*
 * Builds a test screen on forms::Form whose constructor sets the caption, size, every control's
 * position and the event handlers, so a test gets a screen ready to show with no further setup.
 * The code field upper-cases letters as they are typed and holds five characters. The name field
 * pulls the focus back while it is empty. The OK button and the activate and query-unload
 * overrides record what happened in the public counters for tests to read.
 */
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"

namespace tav::qt::testing {

// A small screen with the kinds of behaviour the front end must carry: a limited field whose
// KeyPress upper-cases, a field whose LostFocus complains and keeps the focus, buttons and an
// option group in a frame.
class SampleForm : public forms::Form {
  public:
    explicit SampleForm(forms::Ui& ui, std::string name = "sampleForm") : Form(ui, std::move(name)) {
        caption = "Sample";
        width = 5400;
        height = 3600;
        codeField.maxLength = 5;
        codeField.move(1200, 240, 1500, 315);
        // The key arrives by reference, so changing it changes what is typed: 'q' minus ('a' -
        // 'A') gives 'Q'. Digits, punctuation and capitals pass through unchanged.
        codeField.KeyPress = [](int& ascii) {
            if (ascii >= 'a' && ascii <= 'z') ascii -= 'a' - 'A';
        };
        nameField.move(1200, 720, 3000, 315);
        // A non-empty name returns at once. An empty one shows the message and calls setFocus, so
        // leaving the field does not take the focus away from it.
        nameField.LostFocus = [this] {
            if (!nameField.text().empty()) return;
            this->ui().msgBox("Name is required", forms::Buttons::OK, forms::Icon::Exclamation, "Check");
            nameField.setFocus();
        };
        okButton.move(3960, 2880, 1200, 375);
        // Each click raises the count before the caption is built, so the first click shows "Saved
        // 1" and the second "Saved 2".
        okButton.Click = [this] {
            ++okClicks;
            statusLabel.caption = "Saved " + std::to_string(okClicks);
            okButton.caption = "&Again";
        };
        endButton.move(2640, 2880, 1200, 375);
        kindFrame.move(120, 1200, 2400, 1200);
        // The container is set before the move, for both options, so the two options share the
        // frame as their group.
        optionA.container = &kindFrame;
        optionA.move(240, 300, 1800, 300);
        optionA.setValue(true);
        optionB.container = &kindFrame;
        optionB.move(240, 720, 1800, 300);
        codeLabel.move(120, 270, 1000, 255);
        statusLabel.move(2700, 1320, 2400, 255);
    }

    forms::TextBox codeField{*this, "codeField"};
    forms::TextBox nameField{*this, "nameField"};
    forms::Button okButton{*this, "okButton", "&OK"};
    forms::Button endButton{*this, "endButton", "&End"};
    forms::Frame kindFrame{*this, "kindFrame", "Kind"};
    forms::OptionButton optionA{*this, "optionA", "Option &A"};
    forms::OptionButton optionB{*this, "optionB", "Option &B"};
    forms::Label codeLabel{*this, "codeLabel", "&Code:"};
    forms::Label statusLabel{*this, "statusLabel"};

    // okClicks is raised by okButton's Click, activations by onActivate, and closeRequests by
    // onQueryUnload. refuseClose is only read, as the answer onQueryUnload gives.
    int okClicks = 0;
    int activations = 0;
    bool refuseClose = false;
    int closeRequests = 0;

  protected:
    void onActivate() override { ++activations; }
    // Only an unload of mode FromFrame is counted, but every unload of any mode is cancelled while
    // refuseClose is true.
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override {
        if (mode == forms::UnloadMode::FromFrame) ++closeRequests;
        cancel = refuseClose;
    }
};

}  // namespace tav::qt::testing
