/*
 * Base control behaviour: construction registers the control with its form, enabled and visible
 * states fold in the container frame's, and focus queries and requests go through the form.
 */
#include "forms/control.h"

#include "forms/controls.h"
#include "forms/form.h"

namespace tav::forms {

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {
    form_.registerControl(this);
}

bool Control::isEnabled() const { return enabled && (container == nullptr || container->isEnabled()); }

bool Control::isVisible() const { return visible && (container == nullptr || container->isVisible()); }

bool Control::hasFocus() const { return form_.activeControl() == this; }

bool Control::setFocus() { return form_.setFocus(*this); }

void Control::move(int left, int top, int width, int height) {
    geometry.left = left;
    geometry.top = top;
    // Negative sizes, the defaults, keep the current size, so move(left, top) only repositions.
    if (width >= 0) geometry.width = width;
    if (height >= 0) geometry.height = height;
}

void Control::defaultKeyDown(int, int) {}
void Control::defaultKeyPress(int) {}

}  // namespace tav::forms
