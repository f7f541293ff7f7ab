#pragma once

#include <string>

#include "shell/context.h"

namespace tav::shell {

// Stands in for a function whose screen is not part of this build yet. Every such option of
// the menus calls it at the point where the screen will open, so the screen replaces the call.
void notAvailableYet(Context& context, const std::string& function);

}  // namespace tav::shell
