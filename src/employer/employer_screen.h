#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"

namespace tav::employer {

// The employer's particulars, kept in empdet.txt in the program folder. Registration mode by
// default; the File Maintenance menu turns it into Employer File Update after the load, setting
// the mode together with the caption, with number and name disabled.
class EmployerScreen : public forms::Form {
  public:
    enum class Mode { Registration, Update };

    explicit EmployerScreen(shell::Context& context);

    Mode mode = Mode::Registration;

    forms::Label numberLabel{*this, "numberLabel", "Employer Number"};
    forms::TextBox numberField{*this, "numberField"};
    forms::Label nameLabel{*this, "nameLabel", "Employer Name"};
    forms::TextBox nameField{*this, "nameField"};
    forms::Label addressLabel{*this, "addressLabel", "Employer Address"};
    forms::TextBox addressField{*this, "addressField"};
    forms::TextBox address2Field{*this, "address2Field"};
    forms::Label telephoneLabel{*this, "telephoneLabel", "Telephone Number"};
    forms::TextBox telephoneField{*this, "telephoneField"};
    forms::Button okButton{*this, "okButton", "&OK"};
    forms::Button cancelButton{*this, "cancelButton", "C&ancel"};

    void onNumberKey(int& KeyAscii);
    void onNumberLeave();
    void onNameKey(int& KeyAscii);
    void onAddressFocus();
    void onAddressKey(int& KeyAscii);
    void onAddress2Focus();
    void onAddress2Key(int& KeyAscii);
    void onTelephoneFocus();
    void onTelephoneKey(int& KeyAscii);
    void onTelephoneChange();
    void onOk();
    void onCancel();
    void onCancelKey(int& KeyAscii);

  protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode how) override;
    void onUnload(bool& cancel) override;

  private:
    bool refuseColon(int& KeyAscii);
    bool checkFields();
    bool saveEmployer();
    void closeToFileMaint();

    shell::Context& context_;
    bool numberChanged_ = false;
    bool colonRefused_ = false;
};

}  // namespace tav::employer
