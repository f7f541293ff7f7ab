#pragma once

#include <string>

#include "shell/context.h"
#include "shell/header_band.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace tav::app {

// The File Maintenance menu; the main menu's ShowReportMenu reshapes the same screen into the
// Report Generation sub-menu. Its public variables (prevopt, prevCancel, balInd ...) live in the
// Session so that they outlast the screen.
class frmFileMaint : public forms::Form {
  public:
    explicit frmFileMaint(shell::Context& context);

    shell::HeaderBand header{*this};
    forms::Label Label2{*this, "Label2", "FILE MAINTENANCE"};
    forms::Frame fraFileMaint{*this, "fraFileMaint"};
    // Shows Copy Billing Records here, Employee File in the Report Generation form.
    forms::OptionButton optFileMain{*this, "optFileMain"};
    // Shows File Update here, Transmittal List in the Report Generation form.
    forms::OptionButton optRepGen{*this, "optRepGen"};
    // Shows Generation of TAV Diskette.
    forms::OptionButton optRestBack{*this, "optRestBack"};
    forms::OptionButton optEmpMaint{*this, "optEmpMaint"};
    forms::Button cmdOK{*this, "cmdOK", "&Ok"};
    forms::Button tavProcExit{*this, "tavProcExit", "&Back to Main"};

    // The header band is filled by whoever opens the menu. Loads the screen first, as touching
    // a control of a screen does.
    void setHeader(const std::string& name, const std::string& address, const std::string& date,
                   const std::string& time);

    // The screen's form is told by its title.
    bool isReportMenu() const { return Label2.caption == "Report Generation"; }

    void cmdOK_Click();
    void cmdOK_KeyPress(int& KeyAscii);
    void tavProcExit_Click();
    void tavProcExit_KeyPress(int& KeyAscii);
    void option_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void fileMaintenanceChoice();
    void reportChoice();
    void askMonth();

    shell::Context& context_;
};

}  // namespace tav::app
