#pragma once

#include <utility>

#include "forms/controls.h"

namespace tav::forms {

// Moves a list's selection the way the platform does when it fills the list itself: the list
// shows the new entry, but no Click is raised, as no user chose it.
inline void selectQuietly(ListBox& list, int index) {
    auto click = std::exchange(list.Click, nullptr);
    list.setListIndex(index);
    list.Click = std::move(click);
}

}  // namespace tav::forms
