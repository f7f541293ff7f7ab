#pragma once

#include <Qt>

namespace tav::qt {

// The model's key code for a key that is pressed rather than typed as a character, or 0.
int modelKeyCode(int qtKey);

// The model's shift-state bits for Qt's modifiers.
int modelShift(Qt::KeyboardModifiers modifiers);

}  // namespace tav::qt
