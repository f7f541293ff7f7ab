#pragma once

#include "app/menu_navigation.h"
#include "support/screen_fixture.h"

namespace tav::testing {

// A run of the whole program: its screens lead back to the real menus.
using AppFixture = RunFixture<app::MenuNavigation>;

}  // namespace tav::testing
