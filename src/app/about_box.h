/*
 * Declares the About dialog. Its controls are members built against the form, and the handlers the
 * constructor attaches are public. It holds a reference to the shared context, which must outlive
 * the dialog, so the System Info lookup can reach the registry.
 */
#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/context.h"

namespace tav::app {

// Title, version and description, and a button that starts a system information tool.
class AboutBox : public forms::Form {
  public:
    explicit AboutBox(shell::Context& context);

    forms::Button okButton{*this, "okButton", "OK"};
    forms::Button systemInfoButton{*this, "systemInfoButton", "&System Info..."};
    forms::Picture iconPicture{*this, "iconPicture"};
    forms::Label titleLabel{*this, "titleLabel"};
    forms::Label versionLabel{*this, "versionLabel"};
    forms::Label descriptionLabel{*this, "descriptionLabel", "Tape/Diskette Program for Tavrel"};
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};

    void onOk();
    void onOkKey(int& KeyAscii);
    void onSystemInfo();
    void startSystemInfo();

  protected:
    void onLoad() override;

  private:
    shell::Context& context_;
};

}  // namespace tav::app
