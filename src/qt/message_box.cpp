/*
 * Shows the model's message boxes with QMessageBox. The model's icon and button set are mapped to
 * Qt's, the box runs modally with exec(), keyboard focus is put back where it was, and the clicked
 * button is mapped back to a model answer.
 */
#include "qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "qt/control_widgets.h"

namespace tav::qt {

namespace {

QMessageBox::Icon qtIcon(forms::Icon icon) {
    switch (icon) {
        case forms::Icon::Critical:
            return QMessageBox::Critical;
        case forms::Icon::Question:
            return QMessageBox::Question;
        case forms::Icon::Exclamation:
            return QMessageBox::Warning;
        case forms::Icon::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Every button other than Cancel, Yes and No, Ok included, becomes OK.
forms::Answer answerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel:
            return forms::Answer::Cancel;
        case QMessageBox::Yes:
            return forms::Answer::Yes;
        case QMessageBox::No:
            return forms::Answer::No;
        default:
            return forms::Answer::OK;
    }
}

}  // namespace

forms::Answer runMessageBox(QWidget* parent, const std::string& text, forms::Buttons buttons,
                            forms::Icon icon, const std::string& title) {
    QString body = toQt(text);
    // Handles "\r\n" first, then lone "\r", as the model's texts use "\r" for line breaks; the
    // other order would turn each "\r\n" into two line breaks.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');

    // Held by a guard: closing the program may delete the parent, and the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(qtIcon(icon), toQt(title), body, QMessageBox::NoButton, parent);
    // Markup-like text in the message is shown literally.
    box->setTextFormat(Qt::PlainText);
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    switch (buttons) {
        case forms::Buttons::OK:
            first = last = box->addButton(QMessageBox::Ok);
            break;
        case forms::Buttons::OKCancel:
            first = box->addButton(QMessageBox::Ok);
            last = box->addButton(QMessageBox::Cancel);
            break;
        case forms::Buttons::YesNo:
        case forms::Buttons::YesNoDefaultNo:
            first = box->addButton(QMessageBox::Yes);
            last = box->addButton(QMessageBox::No);
            break;
    }
    // Enter picks No only for YesNoDefaultNo; every other set defaults to its first button.
    box->setDefaultButton(buttons == forms::Buttons::YesNoDefaultNo ? last : first);
    // On an OK-only box first and last are the same button, so Esc also answers OK.
    box->setEscapeButton(last);
    // Where the keyboard was before the box: it goes back there when the box closes, so that the
    // next key (Alt+P in the preview) works without a click first.
    QPointer<QWidget> focused = QApplication::focusWidget();
    QPointer<QWidget> window = focused != nullptr ? focused->window() : parent;
    box->exec();
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        if (focused != nullptr && focused->isVisible() && focused->isEnabled())
            focused->setFocus(Qt::OtherFocusReason);
    }

    // If the box was deleted while it ran, the answer is the one Esc would give: No, Cancel or OK.
    if (box.isNull())
        return buttons == forms::Buttons::YesNo || buttons == forms::Buttons::YesNoDefaultNo
                   ? forms::Answer::No
               : buttons == forms::Buttons::OKCancel ? forms::Answer::Cancel
                                                     : forms::Answer::OK;
    QAbstractButton* clicked = box->clickedButton();
    // A box closed without any button being clicked counts as the last button.
    if (clicked == nullptr) clicked = last;
    forms::Answer answer = answerOf(box->standardButton(clicked));
    // The box still belongs to its parent, so it is freed here rather than living on with that
    // parent.
    delete box;
    return answer;
}

}  // namespace tav::qt
