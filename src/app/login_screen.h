#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"

namespace tav::app {

// The start-up screen: user name and password checked against pass.txt in the working folder.
class LoginScreen : public forms::Form {
  public:
    explicit LoginScreen(shell::Context& context);

    forms::Label userNameLabel{*this, "userNameLabel", "Username"};
    forms::TextBox userNameField{*this, "userNameField"};
    forms::Label passwordLabel{*this, "passwordLabel", "Password"};
    forms::TextBox passwordField{*this, "passwordField"};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button cancelButton{*this, "cancelButton", "&Cancel"};

    // The user name of the last pass.txt line read, and its password.
    std::string lastUserRead;
    std::string lastPasswordRead;

    void onUserNameLeave();
    void onUserNameKey(int& KeyAscii);
    void onPasswordKey(int& KeyAscii);
    void onOk();
    void onOkKey(int& KeyAscii);
    void onCancel();
    void onCancelKey(int& KeyAscii);
    void onAboutMenu();

  protected:
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void lookUp();

    shell::Context& context_;
};

}  // namespace tav::app
