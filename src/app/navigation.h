#pragma once

#include <string>

#include "app/context.h"

namespace tav::app {

// Where the accepted login leads: registration when no employer is registered, then the
// main menu.
void openAfterLogin(Context& context);

}  // namespace tav::app
