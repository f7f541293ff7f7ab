#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/captions.h"
#include "shell/context.h"
#include "shell/header_band.h"

namespace tav::app {

// The File Maintenance menu; the main menu's showReportMenu reshapes the same screen into the
// Report Generation sub-menu. Its public variables (prevopt, prevCancel, balInd ...) live in the
// Session so that they outlast the screen.
class FileMaintenanceMenu : public forms::Form {
  public:
    explicit FileMaintenanceMenu(shell::Context& context);

    shell::HeaderBand header{*this};
    forms::Label screenTitle{*this, "screenTitle", "FILE MAINTENANCE"};
    forms::Frame optionsFrame{*this, "optionsFrame"};
    // Shows Copy Billing Records here, Employee File in the Report Generation form.
    forms::OptionButton firstOption{*this, "firstOption"};
    // Shows File Update here, Transmittal List in the Report Generation form.
    forms::OptionButton secondOption{*this, "secondOption"};
    // Shows Generation of TAV Diskette here, Change History in the Report Generation form.
    forms::OptionButton thirdOption{*this, "thirdOption"};
    // Shows Employer File Update here, Changes Since Last File in the Report Generation form.
    forms::OptionButton employerOption{*this, "employerOption"};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button backButton{*this, "backButton", "&Back to Main"};

    // The header band is filled by whoever opens the menu. Loads the screen first, as touching
    // a control of a screen does.
    void setHeader(const std::string& name, const std::string& address, const std::string& date,
                   const std::string& time);

    // The screen's form is told by its title.
    bool isReportMenu() const { return screenTitle.caption == shell::captions::kReportGeneration; }

    void onOk();
    void onOkKey(int& KeyAscii);
    void onBack();
    void onBackKey(int& KeyAscii);
    void onOptionKey(int& KeyAscii);

  protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void fileMaintenanceChoice();
    void reportChoice();
    void askMonth();

    shell::Context& context_;
};

}  // namespace tav::app
