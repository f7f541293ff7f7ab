/*
 * Tells the user, in an OK-only information box, that a named function is unavailable.
 */
#include "shell/pending.h"

#include "forms/ui.h"

namespace tav::shell {

void notAvailableYet(Context& context, const std::string& function) {
    context.ui.msgBox(function + " is not available yet.", forms::Buttons::OK, forms::Icon::Information);
}

}  // namespace tav::shell
