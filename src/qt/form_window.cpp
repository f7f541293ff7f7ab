#include "qt/form_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdlib>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/textbox.h"
#include "qt/accessible_widgets.h"
#include "qt/key_map.h"
#include "qt/qt_ui.h"
#include "qt/text_edits.h"

namespace tav::qt {

using forms::ControlKind;

FormWindow::FormWindow(QtUi& ui, forms::Form& form)
    : QWidget(nullptr, Qt::Window), ui_(ui), form_(&form), client_(new QWidget(this)) {
    if (form.borderStyle != forms::BorderStyle::Sizable)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    installEventFilter(this);
    client_->installEventFilter(this);
    markAccessible(this, AccessibleKind::FormWindow);
    // A window larger than the screen (a large text size on a small screen) is shrunk to fit it,
    // and scrolls where that is not enough; the focused control is always scrolled into sight.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidget(client_);
    for (forms::Control* c : form.controls()) bind(*c);
    // Controls inside a frame are laid out relative to it, as the screens give their positions.
    for (Binding& b : bindings_)
        if (b.control->container != nullptr)
            if (QWidget* frame = widgetOf(*b.control->container)) b.widget->setParent(frame);
    nameFields();
    buildMenus();
    layoutWindow();
}

void FormWindow::bind(forms::Control& c) {
    QWidget* w = createControlWidget(c, client_);
    w->installEventFilter(this);
    if (auto* view = qobject_cast<QListWidget*>(w)) view->viewport()->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        auto* list = static_cast<forms::ListBox*>(&c);
        connect(combo, &QComboBox::activated, this, [this, list](int index) {
            if (form_ != nullptr) ui_.dispatch([list, index] { list->setListIndex(index); });
        });
    }
    bindings_.push_back({&c, w, {}, {}});
}

void FormWindow::nameFields() {
    for (Binding& b : bindings_) {
        b.naming = namingLabels(*form_, *b.control);
        if (b.naming.continued) continue;
        for (const forms::Control* label : b.naming.labels)
            if (auto* widget = qobject_cast<QLabel*>(widgetOf(*label))) widget->setBuddy(b.widget);
    }
}

void FormWindow::buildMenus() {
    delete menuBar_;
    menuBar_ = nullptr;
    laidOut_ = QRect();
    if (form_->menus.empty()) return;
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    for (std::size_t i = 0; i < form_->menus.size(); ++i) {
        QAction* action = menuBar_->addAction(toQt(form_->menus[i].caption));
        connect(action, &QAction::triggered, this, [this, i] {
            forms::Form* f = form_;
            if (f == nullptr) return;
            ui_.dispatch([f, i] {
                if (i < f->menus.size() && f->menus[i].Click) f->menus[i].Click();
            });
        });
    }
    menuBar_->show();
}

// The room a window has on its screen, less the frame a window manager draws around it.
QSize FormWindow::roomOnScreen() const {
    QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (on == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    return on->availableGeometry().size() - frame;
}

// A window larger than the screen is first shrunk, its controls and their fonts together, down
// to this; what still does not fit scrolls.
constexpr double kSmallestScale = 0.7;

void FormWindow::layoutWindow() {
    int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    const QSize designed(twipsToPixels(form_->width), twipsToPixels(form_->height));
    QRect clientRect(QPoint(0, menuHeight), designed);
    const QSize room = roomOnScreen();
    if (clientRect == laidOut_ && room == room_) return;
    laidOut_ = clientRect;
    room_ = room;
    scale_ = 1.0;
    if (designed.width() > room.width() || designed.height() + menuHeight > room.height())
        scale_ = std::max(kSmallestScale, std::min(double(room.width()) / designed.width(),
                                                   double(room.height() - menuHeight) / designed.height()));
    const QSize inside(twipsToPixels(form_->width, scale_), twipsToPixels(form_->height, scale_));
    client_->setFixedSize(inside);
    QSize outside(inside.width(), inside.height() + menuHeight);
    QSize shown = outside.boundedTo(room);
    // A scroll bar in one direction takes room that may bring the other one.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (shown.height() < outside.height()) shown.setWidth(std::min(room.width(), outside.width() + bar));
    if (shown.width() < outside.width()) shown.setHeight(std::min(room.height(), outside.height() + bar));
    if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, shown.width(), menuHeight);
    scroller_->setGeometry(0, menuHeight, shown.width(), shown.height() - menuHeight);
    if (form_->borderStyle == forms::BorderStyle::Sizable)
        resize(shown);
    else
        setFixedSize(shown);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int menuHeight = menuBar_ != nullptr ? menuBar_->height() : 0;
    if (menuBar_ != nullptr) menuBar_->resize(width(), menuHeight);
    scroller_->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

QWidget* FormWindow::widgetOf(const forms::Control& control) const {
    for (const Binding& b : bindings_)
        if (b.control == &control) return b.widget;
    return nullptr;
}

forms::Control* FormWindow::controlOf(const QObject* object) const {
    for (const Binding& b : bindings_) {
        if (b.widget == object) return b.control;
        if (auto* view = qobject_cast<QListWidget*>(b.widget); view != nullptr && view->viewport() == object)
            return b.control;
    }
    return nullptr;
}

void FormWindow::sync() {
    if (form_ == nullptr) return;
    QString title = toQt(form_->caption);
    if (windowTitle() != title) setWindowTitle(title);
    // Assistive tools name the window by the title the clerk reads inside it ("FILE UPDATE"),
    // the title bar keeping its caption.
    const forms::Control* titleLabel = form_->find("screenTitle");
    const QString spokenTitle = titleLabel != nullptr ? accessibleNameOf(*titleLabel, {}) : title;
    if (accessibleName() != spokenTitle) setAccessibleName(spokenTitle);
    QList<QAction*> actions = menuBar_ != nullptr ? menuBar_->actions() : QList<QAction*>{};
    if (static_cast<std::size_t>(actions.size()) != form_->menus.size()) {
        buildMenus();
    } else {
        for (std::size_t i = 0; i < form_->menus.size(); ++i) {
            QString caption = toQt(form_->menus[i].caption);
            if (actions[i]->text() != caption) actions[i]->setText(caption);
        }
    }
    layoutWindow();
    for (Binding& b : bindings_) {
        QSignalBlocker blocker(b.widget);
        syncControlWidget(*b.control, b.widget, b.cache, scale_);
        if (b.control->kind() != ControlKind::Label) {
            QString name = accessibleNameOf(*b.control, b.naming);
            // A frame without a caption holds the screen's choices: it is named by the screen.
            if (name.isEmpty() && b.control->kind() == ControlKind::Frame) name = spokenTitle;
            if (b.widget->accessibleName() != name) b.widget->setAccessibleName(name);
        }
    }
    syncFocus();
}

void FormWindow::syncFocus() {
    forms::Control* active = form_->activeControl();
    QWidget* target = active != nullptr ? widgetOf(*active) : nullptr;
    if (target == nullptr || target->isHidden() || !target->isEnabled()) target = client_;
    // The user works by keyboard: keep the focus frame drawn on buttons and options too.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
    if (target != client_) scroller_->ensureWidgetVisible(target, 8, 8);
    if (active != nullptr && active->kind() == ControlKind::TextBox && target != client_) {
        QSignalBlocker blocker(target);
        syncSelection(static_cast<const forms::TextBox&>(*active), static_cast<QLineEdit*>(target));
    }
}

void FormWindow::drawEdge() {
    // Without a window manager's frame, a window over another would seem to cut the labels of
    // the one beneath it; a thin edge shows where this one ends.
    QPainter painter(client_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(client_->rect().adjusted(0, 0, -1, -1));
}

void FormWindow::detach() {
    form_ = nullptr;
    modalLoop_ = nullptr;
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The model decides: its unload (or a refusal) comes back through formClosed.
    event->ignore();
    if (forms::Form* f = form_) ui_.dispatch([f] { f->closeByFrame(); });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            if (watched == client_ && frameGeometry().size() == size()) drawEdge();
            return false;
        case QEvent::WindowActivate:
            if (watched == this && form_ != nullptr) ui_.windowActivated(*this);
            return false;
        case QEvent::KeyPress:
            if (form_ != nullptr) onKey(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::InputMethod:
            if (form_ != nullptr) typeText(static_cast<QInputMethodEvent*>(event)->commitString());
            return true;
        case QEvent::Shortcut:
            return onShortcut(watched);
        case QEvent::ContextMenu: {
            forms::Control* c = controlOf(watched);
            if (c == nullptr || c->kind() != ControlKind::TextBox) return false;
            if (form_ != nullptr) onTextMenu(*c, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            forms::Control* c = controlOf(watched);
            if (c == nullptr) return false;
            if (form_ == nullptr) return true;
            return onMouse(*c, static_cast<const QMouseEvent&>(*event));
        }
        case QEvent::Wheel:
            // A drop-down would change its entry on the wheel, behind the model's back.
            return qobject_cast<QComboBox*>(watched) != nullptr;
        default:
            return false;
    }
}

void FormWindow::onKey(const QKeyEvent& event) {
    forms::Form* f = form_;
    int shiftState = modelShift(event.modifiers());
    if (event.key() == Qt::Key_Backtab) shiftState |= forms::shift::Shift;
    int code = modelKeyCode(event.key());

    forms::Control* active = f->activeControl();
    if (active != nullptr && active->kind() == ControlKind::TextBox) {
        TextEdit edit = textEditOf(event);
        if (edit == TextEdit::Menu) {
            QWidget* box = widgetOf(*active);
            auto* line = qobject_cast<QLineEdit*>(box);
            QPoint at = line != nullptr ? line->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft()
                                        : QPoint(0, box->height());
            edit = chooseTextEdit(this, *f, box->mapToGlobal(at));
        }
        if (edit != TextEdit::None) {
            if (form_ != nullptr) runTextEdit(ui_, *form_, edit);
            return;
        }
    }
    bool alt = event.modifiers() & Qt::AltModifier;
    bool popupKey =
        event.key() == Qt::Key_F4 || (alt && (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up));
    if (popupKey && active != nullptr) {
        if (auto* combo = qobject_cast<QComboBox*>(widgetOf(*active))) {
            combo->showPopup();
            return;
        }
    }
    if (code != 0) {
        ui_.dispatch([f, code, shiftState] { f->pressKey(code, shiftState); });
        return;
    }
    bool commandKey = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!commandKey) {
        typeText(event.text());
        return;
    }
    int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        ui_.dispatch([f, key, shiftState] { f->pressKey(key, shiftState); });
}

void FormWindow::typeText(const QString& text) {
    for (char32_t ch : text.toUcs4()) {
        bool control = ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
        forms::Form* f = form_;
        if (control || f == nullptr) continue;
        ui_.dispatch([f, ch] { f->typeChar(ch); });
    }
}

bool FormWindow::onMouse(forms::Control& c, const QMouseEvent& event) {
    forms::Form* f = form_;
    QEvent::Type type = event.type();
    bool left = event.button() == Qt::LeftButton;
    bool press = type == QEvent::MouseButtonPress && left;
    bool doubleClick = type == QEvent::MouseButtonDblClick && left;
    QWidget* widget = widgetOf(c);

    if (c.kind() == ControlKind::TextBox) return onTextBoxMouse(c, widget, event);
    if (auto* view = qobject_cast<QListWidget*>(widget)) {
        if (!press && !doubleClick) return true;
        int row = view->indexAt(event.position().toPoint()).row();
        ui_.dispatch([f, &c, row, doubleClick] {
            auto& list = static_cast<forms::ListBox&>(c);
            if (!list.setFocus()) return;
            if (row >= 0) list.setListIndex(row);
            if (doubleClick) f->doubleClick(list);
        });
        return true;
    }
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
        // The popup is Qt's; the entry picked in it reaches the model through `activated`.
        if (!press) return false;
        bool focused = false;
        ui_.dispatch([&c, &focused] { focused = c.setFocus(); });
        return !focused || form_ == nullptr;
    }
    bool clicks = c.kind() == ControlKind::Button || c.kind() == ControlKind::OptionButton;
    if (press || (doubleClick && clicks))
        ui_.dispatch([f, &c] { f->click(c); });
    else if (doubleClick)
        ui_.dispatch([f, &c] { f->doubleClick(c); });
    return true;
}

bool FormWindow::onTextBoxMouse(forms::Control& c, QWidget* widget, const QMouseEvent& event) {
    forms::Form* f = form_;
    auto& textBox = static_cast<forms::TextBox&>(c);
    auto* edit = static_cast<QLineEdit*>(widget);
    int pos = toCodePointIndex(edit->text(), edit->cursorPositionAt(event.position().toPoint()));
    bool left = event.button() == Qt::LeftButton;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            if (!left) break;
            textAnchor_ = pos;
            textDragged_ = false;
            // The caret goes where the click fell before the focus moves and Click runs, so a
            // field that selects its text on focus or on a click keeps that selection.
            ui_.dispatch([f, &textBox, pos] {
                textBox.select(pos, 0);
                f->click(textBox);
            });
            break;
        case QEvent::MouseMove:
            if (textAnchor_ < 0 || !(event.buttons() & Qt::LeftButton)) break;
            // A hand that shakes while clicking is no drag: the click's selection stands.
            if (pos == textAnchor_ && !textDragged_) break;
            textDragged_ = true;
            ui_.dispatch([&textBox, anchor = textAnchor_, pos] {
                if (textBox.hasFocus()) textBox.select(std::min(anchor, pos), std::abs(pos - anchor));
            });
            break;
        case QEvent::MouseButtonRelease:
            textAnchor_ = -1;
            break;
        case QEvent::MouseButtonDblClick:
            // The word under the pointer, not where the first click of the two left the caret.
            if (left)
                ui_.dispatch([f, &textBox, pos] {
                    if (textBox.hasFocus()) textBox.select(pos, 0);
                    f->doubleClick(textBox);
                });
            break;
        default:
            break;
    }
    return true;
}

void FormWindow::onTextMenu(forms::Control& c, QPoint globalPos) {
    // The menu is for the box clicked: it takes the focus first, unless the field left refuses.
    bool focused = false;
    ui_.dispatch([&c, &focused] { focused = c.hasFocus() || c.setFocus(); });
    if (!focused || form_ == nullptr) return;
    TextEdit edit = chooseTextEdit(this, *form_, globalPos);
    if (form_ != nullptr) runTextEdit(ui_, *form_, edit);
}

bool FormWindow::onShortcut(QObject* watched) {
    forms::Control* c = controlOf(watched);
    if (c == nullptr) return false;
    forms::Form* f = form_;
    if (f == nullptr) return true;
    if (c->kind() == ControlKind::Button || c->kind() == ControlKind::OptionButton) {
        ui_.dispatch([f, c] { f->click(*c); });
    } else if (c->kind() == ControlKind::Frame) {
        // A frame's access key goes to the first control after it, as a label's would.
        ui_.dispatch([f, c] {
            if (forms::Control* next = f->nextInTabOrder(c)) next->setFocus();
        });
    }
    return true;
}

}  // namespace tav::qt
