#pragma once

#include <string>

#include "shell/context.h"
#include "shell/header_band.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace tav::app {

// The main menu: File Maintenance, Report Generation, Restore Backup and Exit, under the header
// band filled from empdet.txt at load.
class frmProcForm : public forms::Form {
  public:
    explicit frmProcForm(shell::Context& context);

    shell::HeaderBand header{*this};
    forms::Label Label2{*this, "Label2", "Main Menu"};
    forms::OptionButton optFileMain{*this, "optFileMain", "File Maintenance"};
    forms::OptionButton optRepGen{*this, "optRepGen", "Report Generation"};
    forms::OptionButton optRestBack{*this, "optRestBack", "Restore Backup"};
    forms::Button cmdOK{*this, "cmdOK", "&Ok"};
    forms::Button tavProcExit{*this, "tavProcExit", "&Exit"};

    void cmdOK_Click();
    void cmdOK_KeyPress(int& KeyAscii);
    void tavProcExit_Click();
    void tavProcExit_KeyPress(int& KeyAscii);
    void option_KeyPress(int& KeyAscii);

    // Turns frmFileMaint into the Report Generation sub-menu.
    void ShowReportMenu();

    // True while Form_Load runs, which may open the registration screen first.
    bool isLoading() const { return loading_; }

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void readEmployer();
    void actOnChoice(const std::string& errorTitle);

    shell::Context& context_;
    bool loading_ = false;
};

}  // namespace tav::app
