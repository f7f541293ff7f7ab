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
    explicit SampleForm(forms::Ui& ui, std::string name = "frmSample") : Form(ui, std::move(name)) {
        caption = "Sample";
        width = 5400;
        height = 3600;
        txtCode.maxLength = 5;
        txtCode.move(1200, 240, 1500, 315);
        txtCode.KeyPress = [](int& ascii) {
            if (ascii >= 'a' && ascii <= 'z') ascii -= 'a' - 'A';
        };
        txtName.move(1200, 720, 3000, 315);
        txtName.LostFocus = [this] {
            if (!txtName.text().empty()) return;
            this->ui().msgBox("Name is required", forms::Buttons::OK, forms::Icon::Exclamation, "Check");
            txtName.setFocus();
        };
        cmdOK.move(3960, 2880, 1200, 375);
        cmdOK.Click = [this] {
            ++okClicks;
            lblStatus.caption = "Saved " + std::to_string(okClicks);
            cmdOK.caption = "&Again";
        };
        cmdEnd.move(2640, 2880, 1200, 375);
        fraKind.move(120, 1200, 2400, 1200);
        optA.container = &fraKind;
        optA.move(240, 300, 1800, 300);
        optA.setValue(true);
        optB.container = &fraKind;
        optB.move(240, 720, 1800, 300);
        lblCode.move(120, 270, 1000, 255);
        lblStatus.move(2700, 1320, 2400, 255);
    }

    forms::TextBox txtCode{*this, "txtCode"};
    forms::TextBox txtName{*this, "txtName"};
    forms::Button cmdOK{*this, "cmdOK", "&OK"};
    forms::Button cmdEnd{*this, "cmdEnd", "&End"};
    forms::Frame fraKind{*this, "fraKind", "Kind"};
    forms::OptionButton optA{*this, "optA", "Option &A"};
    forms::OptionButton optB{*this, "optB", "Option &B"};
    forms::Label lblCode{*this, "lblCode", "&Code:"};
    forms::Label lblStatus{*this, "lblStatus"};

    int okClicks = 0;
    int activations = 0;
    bool refuseClose = false;
    int closeRequests = 0;

  protected:
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override {
        if (mode == forms::UnloadMode::FromFrame) ++closeRequests;
        cancel = refuseClose;
    }
};

}  // namespace tav::qt::testing
