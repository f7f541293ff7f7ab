#pragma once

class QLineEdit;

namespace tav::qt {

// Masks `edit` with `mask` for each character (the desktop style would draw its own dot), or
// gives it back the desktop's style when `mask` is 0.
void setPasswordMask(QLineEdit* edit, char32_t mask);

}  // namespace tav::qt
