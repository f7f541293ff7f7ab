#pragma once

#include <string>

#include "shell/context.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"

namespace tav::app {

// The start-up screen: user name and password checked against pass.txt in the working folder.
class frmTAVForm : public forms::Form {
  public:
    explicit frmTAVForm(shell::Context& context);

    forms::Label lblUserName{*this, "lblUserName", "Username"};
    forms::TextBox txtUserName{*this, "txtUserName"};
    forms::Label lblPassword{*this, "lblPassword", "Password"};
    forms::TextBox txtPassword{*this, "txtPassword"};
    forms::Button cmdOK{*this, "cmdOK", "&Ok"};
    forms::Button loginCancel{*this, "loginCancel", "&Cancel"};

    // The user name of the last pass.txt line read, and its password.
    std::string strUser;
    std::string strPass;

    void txtUserName_LostFocus();
    void txtUserName_KeyPress(int& KeyAscii);
    void txtPassword_KeyPress(int& KeyAscii);
    void cmdOK_Click();
    void cmdOK_KeyPress(int& KeyAscii);
    void loginCancel_Click();
    void loginCancel_KeyPress(int& KeyAscii);
    void mnuTAVMenu_Click();

  protected:
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void lookUp();

    shell::Context& context_;
};

}  // namespace tav::app
