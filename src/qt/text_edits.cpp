/*
 * Turns clipboard keys and the text box's context menu into TextEdit values, then carries them out
 * against the form model. textEditOf and chooseTextEdit only pick an edit; runTextEdit applies it.
 * runTextEdit sends each model change through the UI's dispatch and handles the system clipboard
 * itself. Copy and Cut fill the clipboard with what the model hands back, while Paste reads the
 * clipboard first and gives its text to the model.
 */
#include "qt/text_edits.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/textbox.h"
#include "qt/control_widgets.h"
#include "qt/qt_ui.h"

namespace tav::qt {

TextEdit textEditOf(const QKeyEvent& event) {
    // Only Shift, Ctrl and Alt are compared, so Ctrl with Shift or Alt added matches none of the
    // combinations below.
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
            case Qt::Key_X:
                return TextEdit::Cut;
            case Qt::Key_C:
            case Qt::Key_Insert:
                return TextEdit::Copy;
            case Qt::Key_V:
                return TextEdit::Paste;
            default:
                return TextEdit::None;
        }
    }
    if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_Insert) return TextEdit::Paste;
        if (key == Qt::Key_Delete) return TextEdit::Cut;
        if (key == Qt::Key_F10) return TextEdit::Menu;
    }
    // The menu key counts only when no modifier is held.
    if (mods == Qt::NoModifier && key == Qt::Key_Menu) return TextEdit::Menu;
    return TextEdit::None;
}

void runTextEdit(QtUi& ui, forms::Form& form, TextEdit edit) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::string taken;
    switch (edit) {
        case TextEdit::Copy:
            // taken is captured by reference and read after dispatch returns. It fills the
            // clipboard only if it is not empty.
            ui.dispatch([&form, &taken] { taken = form.copySelection(); });
            break;
        case TextEdit::Cut:
            ui.dispatch([&form, &taken] { taken = form.cutSelection(); });
            break;
        case TextEdit::Paste: {
            // An empty clipboard sends nothing to the model.
            const std::string text = clipboard->text().toStdString();
            if (!text.empty()) ui.dispatch([&form, &text] { form.paste(text); });
            return;
        }
        case TextEdit::Delete:
            ui.dispatch([&form] {
                // Delete reaches the model as a Delete key press, and only when the form allows
                // editing.
                if (form.canEdit()) form.pressKey(forms::key::Delete);
            });
            return;
        case TextEdit::SelectAll:
            ui.dispatch([&form] { form.selectAllText(); });
            return;
        case TextEdit::None:
        case TextEdit::Menu:
            return;
    }
    // An empty copy or cut leaves the clipboard's current contents in place.
    if (!taken.empty()) clipboard->setText(toQt(taken));
}

TextEdit chooseTextEdit(QWidget* parent, const forms::Form& form, QPoint globalPos) {
    // The menu is offered only when the focused control is a text box; for any other control the
    // result is None and no menu is shown.
    const auto* box = form.activeControl() != nullptr && form.activeControl()->kind() == forms::ControlKind::TextBox
                          ? static_cast<const forms::TextBox*>(form.activeControl())
                          : nullptr;
    if (box == nullptr) return TextEdit::None;
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("textMenu"));
    const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    struct Entry {
        const char* caption;
        TextEdit edit;
        bool enabled;
    };
    // A null caption marks the separator. Each entry is enabled only as the model allows; for
    // example, Delete needs an editable form and a selection of at least one character.
    const Entry entries[] = {
        {"Cu&t", TextEdit::Cut, form.canCopy() && form.canEdit()},
        {"&Copy", TextEdit::Copy, form.canCopy()},
        {"&Paste", TextEdit::Paste, form.canEdit() && clipboardHasText},
        {"&Delete", TextEdit::Delete, form.canEdit() && box->selLength() > 0},
        {nullptr, TextEdit::None, false},
        {"Select &All", TextEdit::SelectAll, !box->text().empty()},
    };
    TextEdit chosen = TextEdit::None;
    for (const Entry& e : entries) {
        if (e.caption == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(e.caption));
        action->setEnabled(e.enabled);
        // Each action writes its edit into chosen. The blocking exec returns once the menu closes,
        // leaving None if nothing was triggered.
        QObject::connect(action, &QAction::triggered, &menu, [&chosen, edit = e.edit] { chosen = edit; });
    }
    menu.exec(globalPos);
    return chosen;
}

}  // namespace tav::qt
