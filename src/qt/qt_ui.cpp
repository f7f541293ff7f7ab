#include "qt/qt_ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "forms/form.h"
#include "qt/accessible_widgets.h"
#include "qt/form_window.h"
#include "qt/message_box.h"
#include "qt/report_preview.h"

namespace tav::qt {

namespace {

// Selected text and rows, in every window and whether or not it is the active one: white on a
// blue dark enough to read at 5.7:1, where the desktop style's lighter blue gave 3.7:1.
void useReadableSelection() {
    QPalette palette = QApplication::palette();
    const QColor back(0x1F, 0x6A, 0xA5);
    if (palette.color(QPalette::Inactive, QPalette::Highlight) == back) return;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, back);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    QApplication::setPalette(palette);
}

}  // namespace

QtUi::QtUi(std::function<void()> onIdle) : onIdle_(std::move(onIdle)) {
    useReadableSelection();
    installAccessibleWidgets();
}

QtUi::~QtUi() {
    for (FormWindow* w : windows_) retire(w);
    windows_.clear();
    for (QPointer<QWidget>& w : retired_) delete w.data();
}

FormWindow* QtUi::findWindow(const forms::Form& form) const {
    for (FormWindow* w : windows_)
        if (w->form() == &form) return w;
    return nullptr;
}

QWidget* QtUi::windowOf(const forms::Form& form) const { return findWindow(form); }

QWidget* QtUi::widgetOf(const forms::Control& control) const {
    FormWindow* w = findWindow(control.form());
    return w != nullptr ? w->widgetOf(control) : nullptr;
}

QWidget* QtUi::topWindow() const {
    FormWindow* top = nullptr;
    for (FormWindow* w : windows_)
        if (w->isVisible() && (top == nullptr || w->activatedAt > top->activatedAt)) top = w;
    return top;
}

void QtUi::syncAll() {
    for (FormWindow* w : windows_) w->sync();
}

void QtUi::dispatch(const std::function<void()>& call) {
    if (ending_) return;
    ++depth_;
    try {
        call();
    } catch (const forms::ProgramEnded&) {
        ending_ = true;
    } catch (const std::exception& e) {
        msgBox(e.what(), forms::Buttons::OK, forms::Icon::Critical);
    } catch (...) {
        msgBox("Unexpected error", forms::Buttons::OK, forms::Icon::Critical);
    }
    --depth_;
    if (ending_) closeAll();
    if (depth_ == 0) {
        if (onIdle_) {
            try {
                onIdle_();
            } catch (...) {
            }
        }
        if (running_ && (ending_ || windows_.empty())) QCoreApplication::exit(0);
    }
    if (!ending_) {
        syncAll();
        keepAWindowActive();
    }
}

void QtUi::keepAWindowActive() {
    // Without a window manager nothing takes over when a form or a message box goes away;
    // the form on top then gets the activation (and its onActivate, when it is another form).
    if (!windowWentAway_) return;
    windowWentAway_ = false;
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible()) return;
    if (QWidget* top = topWindow()) top->activateWindow();
}

forms::Answer QtUi::msgBox(const std::string& text, forms::Buttons buttons, forms::Icon icon,
                           const std::string& title) {
    syncAll();
    // A question asked in the middle of long work shows the ordinary pointer.
    if (busy_ > 0) QApplication::restoreOverrideCursor();
    forms::Answer answer = runMessageBox(topWindow(), text, buttons, icon, title);
    if (busy_ > 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    windowWentAway_ = true;
    return answer;
}

void QtUi::setBusy(bool busy) {
    if (busy) {
        if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
        // The pointer changes at once, not after the work that follows.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void QtUi::busyUntilIdle() {
    setBusy(true);
    // Posted after setBusy's own processing of events, so it runs once the wait is over.
    QTimer::singleShot(0, [this] { setBusy(false); });
}

void QtUi::showReport(const forms::ReportDocument& document) {
    if (ending_) throw forms::ProgramEnded{};
    syncAll();
    runReportPreview(topWindow(), document);
    windowWentAway_ = true;
}

FormWindow* QtUi::openWindow(forms::Form& form, bool modal) {
    if (FormWindow* old = findWindow(form)) {
        windows_.erase(std::find(windows_.begin(), windows_.end(), old));
        retire(old);
    }
    QWidget* under = topWindow();
    auto* w = new FormWindow(*this, form);
    windows_.push_back(w);
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->sync();
    if (form.centered) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) w->move(screen->availableGeometry().center() - w->rect().center());
        // Where no window manager draws frames, a window as wide as the one under it but shorter
        // would leave a strip of that window's header band showing above its own band.
        if (under != nullptr && under->width() == w->width() && under->height() >= w->height())
            w->move(w->x(), under->y());
    }
    // Never partly off the screen: a window as large as the screen starts at its corner.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        w->move(std::clamp(w->x(), room.left(), std::max(room.left(), room.right() + 1 - w->width())),
                std::clamp(w->y(), room.top(), std::max(room.top(), room.bottom() + 1 - w->height())));
    }
    w->pendingActivation = true;
    w->activatedAt = ++activations_;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void QtUi::activate(forms::Form& form) {
    lastActive_ = &form;
    dispatch([&form] { form.activate(); });
}

void QtUi::show(forms::Form& form) {
    if (ending_) return;
    if (FormWindow* w = findWindow(form)) {
        w->raise();
        w->activateWindow();
        if (lastActive_ != &form) activate(form);
        return;
    }
    openWindow(form, false);
    activate(form);
}

void QtUi::showModal(forms::Form& form) {
    if (ending_) throw forms::ProgramEnded{};
    FormWindow* w = openWindow(form, true);
    activate(form);
    if (!ending_ && form.isVisible() && findWindow(form) == w) {
        QEventLoop loop;
        w->setModalLoop(&loop);
        loops_.push_back(&loop);
        syncAll();
        loop.exec();
        loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
    }
    // The handler that opened this form unwinds too; an outer dispatch catches it.
    if (ending_) throw forms::ProgramEnded{};
}

void QtUi::retire(FormWindow* w) {
    QEventLoop* loop = w->modalLoop();
    w->detach();
    w->hide();
    // Deferred: the window may be the one whose event handler is running now.
    w->deleteLater();
    retired_.emplace_back(w);
    windowWentAway_ = true;
    if (loop != nullptr) loop->exit();
}

void QtUi::formClosed(forms::Form& form) {
    if (lastActive_ == &form) lastActive_ = nullptr;
    FormWindow* w = findWindow(form);
    if (w == nullptr) return;
    windows_.erase(std::find(windows_.begin(), windows_.end(), w));
    retire(w);
    std::erase_if(retired_, [](const QPointer<QWidget>& p) { return p.isNull(); });
}

void QtUi::endProgram() {
    ending_ = true;
    throw forms::ProgramEnded{};
}

void QtUi::closeAll() {
    std::vector<FormWindow*> open;
    open.swap(windows_);
    for (FormWindow* w : open) retire(w);
    lastActive_ = nullptr;
    for (QEventLoop* loop : loops_) loop->exit();
    if (running_) QCoreApplication::exit(0);
}

void QtUi::windowActivated(FormWindow& window) {
    bool pending = window.pendingActivation;
    // Windows shown up to this one will get no show-time activation from the platform any more.
    for (FormWindow* w : windows_) {
        w->pendingActivation = false;
        if (w == &window) break;
    }
    const forms::Form* previous = lastActive_;
    forms::Form* form = window.form();
    lastActive_ = form;
    window.activatedAt = ++activations_;
    // Returning from a message box or another program is no new activation of the form.
    if (pending || previous == form || form == nullptr) return;
    dispatch([form] { form->activate(); });
}

int QtUi::run(forms::Form& startForm) {
    dispatch([&startForm] { startForm.show(); });
    if (!ending_ && !windows_.empty()) {
        running_ = true;
        QApplication::exec();
        running_ = false;
    }
    return 0;
}

}  // namespace tav::qt
