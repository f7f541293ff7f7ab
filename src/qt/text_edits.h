#pragma once

#include <QPoint>

class QKeyEvent;
class QWidget;

namespace tav::forms {
class Form;
}

namespace tav::qt {

class QtUi;

// The clipboard's edits in a text box. The widgets never edit themselves, so these go to the
// model, which puts a paste through the field's own key rules.
enum class TextEdit { None, Cut, Copy, Paste, Delete, SelectAll, Menu };

// Ctrl+X/C/V, Ctrl+Insert, Shift+Insert, Shift+Delete, and the menu key or Shift+F10 for the menu.
TextEdit textEditOf(const QKeyEvent& event);

// Runs an edit on the form's focused text box, reading or filling the system clipboard.
void runTextEdit(QtUi& ui, forms::Form& form, TextEdit edit);

// The text box's menu at `globalPos`, its entries enabled as the focused box allows; the entry
// chosen, None when the menu was closed without one.
TextEdit chooseTextEdit(QWidget* parent, const forms::Form& form, QPoint globalPos);

}  // namespace tav::qt
