#pragma once

#include <string>

#include "forms/ui.h"

class QWidget;

namespace tav::qt {

// A modal message box over `parent` (may be null); Esc gives the answer of the last button
// (OK on an OK-only box), Enter the first.
forms::Answer runMessageBox(QWidget* parent, const std::string& text, forms::Buttons buttons,
                            forms::Icon icon, const std::string& title);

}  // namespace tav::qt
