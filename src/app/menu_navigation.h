#pragma once

#include "shell/context.h"
#include "shell/navigation.h"

namespace tav::app {

// The menus' side of the navigation seam: where a subsystem's screen goes back to.
class MenuNavigation : public shell::Navigation {
  public:
    void bind(shell::Context& context) { context_ = &context; }

    void toMainMenu(forms::Form& from) override;
    void toFileMaintenance(forms::Form& from) override;
    void setMenuHeader(const std::string& name, const std::string& address, const std::string& date,
                       const std::string& time) override;
    void printEmployeeList() override;

  private:
    shell::Context* context_ = nullptr;
};

// Where the accepted login leads: registration when no employer is registered, then the
// main menu.
void openAfterLogin(shell::Context& context);

}  // namespace tav::app
