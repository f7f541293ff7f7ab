#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/captions.h"
#include "shell/context.h"
#include "shell/header_band.h"

namespace tav::app {

// The main menu: File Maintenance, Report Generation, Restore Backup and Exit, under the header
// band filled from empdet.txt at load.
class MainMenu : public forms::Form {
  public:
    explicit MainMenu(shell::Context& context);

    shell::HeaderBand header{*this};
    forms::Label screenTitle{*this, "screenTitle", "Main Menu"};
    forms::OptionButton fileMaintenanceOption{*this, "fileMaintenanceOption", "File Maintenance"};
    forms::OptionButton reportGenerationOption{*this, "reportGenerationOption", shell::captions::kReportGeneration};
    forms::OptionButton restoreBackupOption{*this, "restoreBackupOption", shell::captions::kRestoreBackup};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button exitButton{*this, "exitButton", "&Exit"};

    void onOk();
    void onOkKey(int& KeyAscii);
    void onExit();
    void onExitKey(int& KeyAscii);
    void onOptionKey(int& KeyAscii);

    // Turns FileMaintenanceMenu into the Report Generation sub-menu.
    void showReportMenu();

    // True while onLoad runs, which may open the registration screen first.
    bool isLoading() const { return loading_; }

  protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

  private:
    void readEmployer();
    void actOnChoice(const std::string& errorTitle);

    shell::Context& context_;
    bool loading_ = false;
};

}  // namespace tav::app
