#include "app/navigation.h"

#include <filesystem>

#include "app/main_menu.h"
#include "app/screens.h"
#include "employer/accept_er.h"
#include "employer/empdet_file.h"
#include "store/session.h"

namespace tav::app {

// The registration's own OK and Cancel lead on by themselves; the main menu shown here serves a
// registration closed by its window frame, and an employer registered before.
void openAfterLogin(Context& context) {
    if (!std::filesystem::exists(context.session.folders.working / employer::kEmpdetFile))
        context.screens.get<employer::frmAcceptER>().showModal();
    context.screens.get<frmProcForm>().show();
}

}  // namespace tav::app
