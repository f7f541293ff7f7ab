#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"

namespace tav::employer {

// The employer's particulars, kept in empdet.txt in the program folder. Registration mode by
// default; the File Maintenance menu turns it into Employer File Update after the load, setting
// the mode together with the caption, with number and name disabled.
class frmAcceptER : public forms::Form {
  public:
    enum class Mode { Registration, Update };

    explicit frmAcceptER(shell::Context& context);

    Mode mode = Mode::Registration;

    forms::Label lblERNum{*this, "lblERNum", "Employer Number"};
    forms::TextBox txtERNum{*this, "txtERNum"};
    forms::Label lblERName{*this, "lblERName", "Employer Name"};
    forms::TextBox txtERName{*this, "txtERName"};
    forms::Label lblERAddr{*this, "lblERAddr", "Employer Address"};
    forms::TextBox txtERAddr{*this, "txtERAddr"};
    forms::TextBox txtERAddr2{*this, "txtERAddr2"};
    forms::Label lblERTelNo{*this, "lblERTelNo", "Telephone Number"};
    forms::TextBox txtERTelNo{*this, "txtERTelNo"};
    forms::Button frmRegOK{*this, "frmRegOK", "&OK"};
    forms::Button Command2{*this, "Command2", "C&ancel"};

    void txtERNum_KeyPress(int& KeyAscii);
    void txtERNum_LostFocus();
    void txtERName_KeyPress(int& KeyAscii);
    void txtERAddr_GotFocus();
    void txtERAddr_KeyPress(int& KeyAscii);
    void txtERAddr2_GotFocus();
    void txtERAddr2_KeyPress(int& KeyAscii);
    void txtERTelNo_GotFocus();
    void txtERTelNo_KeyPress(int& KeyAscii);
    void txtERTelNo_Change();
    void frmRegOK_Click();
    void Command2_Click();
    void Command2_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode how) override;
    void Form_Unload(bool& cancel) override;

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
