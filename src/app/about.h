/*
 * Declares the About dialog. Its buttons, picture, labels and two lines are members, each built
 * against the form, and the click and key handlers the constructor wires to them are public. It
 * holds a reference to the shared context, which must outlive the dialog, for the registry lookup.
 */
#pragma once

#include "shell/context.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace tav::app {

// Title, version and description, and a button that starts a system information tool.
class frmAbout : public forms::Form {
  public:
    explicit frmAbout(shell::Context& context);

    forms::Button cmdOK{*this, "cmdOK", "OK"};
    forms::Button cmdSysInfo{*this, "cmdSysInfo", "&System Info..."};
    forms::Picture picIcon{*this, "picIcon"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblVersion{*this, "lblVersion"};
    forms::Label lblDescription{*this, "lblDescription", "Tape/Diskette Program for Tavrel"};
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};

    void cmdOK_Click();
    void cmdOK_KeyPress(int& KeyAscii);
    void cmdSysInfo_Click();
    void StartSysInfo();

  protected:
    void Form_Load() override;

  private:
    shell::Context& context_;
};

}  // namespace tav::app
