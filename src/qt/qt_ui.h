#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/ui.h"

class QEventLoop;

namespace tav::forms {
class Control;
}

namespace tav::qt {

class FormWindow;

// The Qt front end: one window per shown form, message boxes, modal loops. Every call from Qt
// into the model goes through dispatch(), which keeps exceptions out of Qt's frames and
// brings the windows back in step with the model afterwards.
class QtUi : public forms::Ui {
  public:
    // `onIdle` runs whenever no handler is running any more (e.g. to free unloaded screens).
    explicit QtUi(std::function<void()> onIdle = {});
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    forms::Answer msgBox(const std::string& text, forms::Buttons buttons = forms::Buttons::OK,
                         forms::Icon icon = forms::Icon::None,
                         const std::string& title = forms::kAppTitle) override;
    void showModal(forms::Form& form) override;
    void show(forms::Form& form) override;
    void formClosed(forms::Form& form) override;
    void showReport(const forms::ReportDocument& document) override;
    [[noreturn]] void endProgram() override;
    void setBusy(bool busy) override;
    // Busy until the event loop runs again: for a wait deep in the work (this copy waiting for
    // another), which cannot say when it ends but holds the loop while it lasts.
    void busyUntilIdle();

    // Shows the start form and runs the event loop until the program ends or no window is
    // left. Returns the process exit code.
    int run(forms::Form& startForm);

    // Runs a call into the model: catches ProgramEnded (closing everything) and any other
    // exception (shown in a message box), runs the idle callback when the outermost call
    // returns, then syncs every window.
    void dispatch(const std::function<void()>& call);

    bool ending() const { return ending_; }
    void syncAll();

    QWidget* windowOf(const forms::Form& form) const;
    QWidget* widgetOf(const forms::Control& control) const;

    // From a window: the platform made it the active window.
    void windowActivated(FormWindow& window);

  private:
    FormWindow* findWindow(const forms::Form& form) const;
    FormWindow* openWindow(forms::Form& form, bool modal);
    void activate(forms::Form& form);
    void retire(FormWindow* window);
    void closeAll();
    void keepAWindowActive();
    QWidget* topWindow() const;

    std::function<void()> onIdle_;
    std::vector<FormWindow*> windows_;
    std::vector<QPointer<QWidget>> retired_;
    std::vector<QEventLoop*> loops_;
    const forms::Form* lastActive_ = nullptr;
    std::uint64_t activations_ = 0;
    int depth_ = 0;
    int busy_ = 0;
    bool ending_ = false;
    bool running_ = false;
    bool windowWentAway_ = false;
};

}  // namespace tav::qt
