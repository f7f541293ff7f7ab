#pragma once

namespace tav::forms {
class Ui;
}
namespace tav::platform {
class Clock;
class Registry;
}  // namespace tav::platform
namespace tav::store {
struct Session;
}

namespace tav::shell {

class Navigation;
class Screens;

// What every screen is given: the user interface, the values of the run, the clock, the
// registry stand-in, the screens themselves (to open the next one), and the way back to the
// menus.
struct Context {
    forms::Ui& ui;
    store::Session& session;
    const platform::Clock& clock;
    const platform::Registry& registry;
    Screens& screens;
    Navigation& navigation;
};

}  // namespace tav::shell
