/*
 * Translates Qt key codes and modifier flags into the form model's key codes and shift-state bits,
 * so the window can hand key presses to the model in the model's own terms.
 */
#include "qt/key_map.h"

#include "forms/keys.h"

namespace tav::qt {

int modelKeyCode(int qtKey) {
    namespace key = forms::key;
    switch (qtKey) {
        case Qt::Key_Tab:
        // Backtab gives the same code as Tab; whether Shift was held reaches the model only
        // through modelShift.
        case Qt::Key_Backtab:
            return key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::Return;
        case Qt::Key_Escape:
            return key::Escape;
        case Qt::Key_Backspace:
            return key::Back;
        case Qt::Key_Left:
            return key::Left;
        case Qt::Key_Up:
            return key::Up;
        case Qt::Key_Right:
            return key::Right;
        case Qt::Key_Down:
            return key::Down;
        case Qt::Key_Home:
            return key::Home;
        case Qt::Key_End:
            return key::End;
        case Qt::Key_Delete:
            return key::Delete;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_Insert:
            return 45;
        default:
            break;
    }
    // F1 to F12 map onto consecutive codes from 112; F3, for example, gives 112 + 2 = 114.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    // Any key neither the switch nor the function-key range covers yields 0.
    return 0;
}

int modelShift(Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl and Alt are carried over; any other Qt modifier is dropped.
    int state = 0;
    if (modifiers & Qt::ShiftModifier) state |= forms::shift::Shift;
    if (modifiers & Qt::ControlModifier) state |= forms::shift::Ctrl;
    if (modifiers & Qt::AltModifier) state |= forms::shift::Alt;
    return state;
}

}  // namespace tav::qt
