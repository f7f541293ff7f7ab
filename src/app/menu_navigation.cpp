#include "app/menu_navigation.h"

#include "app/file_maintenance_menu.h"
#include "app/main_menu.h"
#include "employer/employer_screen.h"
#include "reports/employee_list.h"
#include "shell/screens.h"
#include "store/employer_file.h"
#include "store/session.h"

namespace tav::app {

void MenuNavigation::toMainMenu(forms::Form& from) {
    auto* menu = context_->screens.find<MainMenu>();
    if (menu != nullptr && menu->isLoading()) return;
    context_->screens.get<MainMenu>().showModalInPlaceOf(from);
}

void MenuNavigation::toFileMaintenance(forms::Form& from) {
    context_->screens.get<FileMaintenanceMenu>().showModalInPlaceOf(from);
}

void MenuNavigation::setMenuHeader(const std::string& name, const std::string& address,
                                   const std::string& date, const std::string& time) {
    context_->screens.get<FileMaintenanceMenu>().setHeader(name, address, date, time);
}

void MenuNavigation::printEmployeeList() { reports::printEmployeeList(*context_); }

// The registration's own OK and Cancel lead on by themselves; the main menu shown here serves a
// registration closed by its window frame, and an employer registered before.
void openAfterLogin(shell::Context& context) {
    if (!store::EmployerFile(context.session.folders.program).exists())
        context.screens.get<employer::EmployerScreen>().showModal();
    context.screens.get<MainMenu>().show();
}

}  // namespace tav::app
