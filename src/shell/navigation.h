#pragma once

#include <string>

namespace tav::forms {
class Form;
}

namespace tav::shell {

// How a subsystem's screen goes back to a menu without knowing the menus: the menus implement
// it, and every screen reaches it through its Context.
class Navigation {
  public:
    virtual ~Navigation() = default;

    // The main menu, shown modally in place of `from`. When the main menu's own load opened
    // `from` (a registration at start-up), that load goes on instead and nothing opens.
    virtual void toMainMenu(forms::Form& from) = 0;

    // The File Maintenance menu, shown modally in place of `from`.
    virtual void toFileMaintenance(forms::Form& from) = 0;

    // Fills the File Maintenance menu's header band, loading that menu if need be.
    virtual void setMenuHeader(const std::string& name, const std::string& address, const std::string& date,
                               const std::string& time) = 0;

    // The Employee File listing, which the receipt screen runs when its receipt agrees
    // for that option.
    virtual void printEmployeeList() = 0;
};

}  // namespace tav::shell
