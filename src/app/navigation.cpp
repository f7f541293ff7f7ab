#include "app/navigation.h"

#include "forms/ui.h"

namespace tav::app {

void openAfterLogin(Context& context) {
    // The registration screen and the main menu are not part of this build yet.
    context.ui.endProgram();
}

}  // namespace tav::app
