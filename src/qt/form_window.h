#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "qt/accessible_names.h"
#include "qt/control_widgets.h"

class QEventLoop;
class QKeyEvent;
class QMenuBar;
class QMouseEvent;
class QScrollArea;

namespace tav::forms {
class Control;
class Form;
}  // namespace tav::forms

namespace tav::qt {

class QtUi;

// The window of one shown form: a widget per control, kept in step with the model by sync().
// Every key and mouse press is filtered and handed to the model; the widgets never edit
// themselves. Once detached it no longer touches the form, which may then be destroyed.
class FormWindow : public QWidget {
  public:
    FormWindow(QtUi& ui, forms::Form& form);

    forms::Form* form() const { return form_; }
    QWidget* widgetOf(const forms::Control& control) const;

    void sync();
    void detach();

    QEventLoop* modalLoop() const { return modalLoop_; }
    void setModalLoop(QEventLoop* loop) { modalLoop_ = loop; }

    // Set when the window is shown: the platform's first activation is the one the front end
    // has already passed to the form.
    bool pendingActivation = false;
    // When it last became the active window, to know which one is on top.
    std::uint64_t activatedAt = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Binding {
        forms::Control* control;
        QWidget* widget;
        ListCache cache;
        // The labels that name it, for assistive tools.
        FieldLabels naming;
    };

    void bind(forms::Control& control);
    void nameFields();
    void buildMenus();
    void layoutWindow();
    QSize roomOnScreen() const;
    void syncFocus();
    void drawEdge();
    forms::Control* controlOf(const QObject* object) const;

    void onKey(const QKeyEvent& event);
    void typeText(const QString& text);
    bool onMouse(forms::Control& control, const QMouseEvent& event);
    bool onTextBoxMouse(forms::Control& control, QWidget* widget, const QMouseEvent& event);
    bool onShortcut(QObject* watched);
    void onTextMenu(forms::Control& control, QPoint globalPos);

    QtUi& ui_;
    forms::Form* form_;
    QWidget* client_;
    QScrollArea* scroller_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<Binding> bindings_;
    QEventLoop* modalLoop_ = nullptr;
    QRect laidOut_;
    QSize room_;
    double scale_ = 1.0;  // below 1 while the window is shrunk to fit its screen
    int textAnchor_ = -1;
    bool textDragged_ = false;
};

}  // namespace tav::qt
