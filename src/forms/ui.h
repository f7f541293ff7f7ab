#pragma once

#include <string>

namespace tav::forms {

class Form;
struct ReportDocument;

inline constexpr const char* kAppTitle = "KOR TAV";

// YesNoDefaultNo: a question whose Yes destroys work; Enter, like Esc, answers No.
enum class Buttons { OK, OKCancel, YesNo, YesNoDefaultNo };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No };

// Thrown by Ui::endProgram; unwinds every handler and nested modal screen up to main.
struct ProgramEnded {};

// What the screens ask of the user interface. The Qt front end implements it with real
// windows; the tests implement it with a script.
class Ui {
  public:
    virtual ~Ui() = default;

    virtual Answer msgBox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                          const std::string& title = kAppTitle) = 0;

    // Returns when the form is hidden or unloaded.
    virtual void showModal(Form& form) = 0;
    virtual void show(Form& form) = 0;

    // The form was hidden or unloaded: its window goes away and a modal wait on it ends.
    virtual void formClosed(Form& form) = 0;

    // Shows the report in its preview window, from which it is printed or saved; returns when
    // that window is closed.
    virtual void showReport(const ReportDocument& document) = 0;

    [[noreturn]] virtual void endProgram() { throw ProgramEnded{}; }

    // Long work (an import, a restore) has begun or ended; calls nest. Meanwhile the pointer
    // says the program is busy, except over a message box.
    virtual void setBusy(bool busy) { (void)busy; }

    // The form to show modally once the current modal wait has ended (Form::showModalInPlaceOf).
    void setSuccessor(Form* form) { successor_ = form; }
    Form* takeSuccessor() {
        Form* next = successor_;
        successor_ = nullptr;
        return next;
    }

  private:
    Form* successor_ = nullptr;
};

// Busy from here to the end of the scope.
class BusyScope {
  public:
    explicit BusyScope(Ui& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyScope() { ui_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    Ui& ui_;
};

}  // namespace tav::forms
