#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/report.h"
#include "forms/ui.h"

namespace tav::testing {

// A Ui that plays a script: the message boxes a test expects, in order, with the answer to
// give; what the user does on each modal screen when it is shown; and the reports, by window
// caption, that are to be previewed. Anything unexpected fails the test.
class ScriptedUi : public forms::Ui {
  public:
    struct Message {
        std::string text;
        forms::Buttons buttons = forms::Buttons::OK;
        forms::Icon icon = forms::Icon::None;
        std::string title = forms::kAppTitle;
        forms::Answer answer = forms::Answer::OK;
    };

    // Thrown when the script has no step for what the program does next.
    struct ScriptExhausted {};

    ~ScriptedUi() override;

    void expectMsg(const std::string& text, forms::Buttons buttons = forms::Buttons::OK,
                   forms::Icon icon = forms::Icon::None, const std::string& title = forms::kAppTitle,
                   forms::Answer answer = forms::Answer::OK);
    void expectMsg(Message message) { expected_.push_back(std::move(message)); }

    // What the clerk does in a report's preview: closes it, or prints it (it goes out at once).
    enum class ReportAction { Close, Print };

    // A report with this window caption is to be shown next; a copy of it is kept in reports().
    void expectReport(const std::string& caption, ReportAction action = ReportAction::Close) {
        expectedReports_.emplace_back(caption, action);
    }

    // What the user does the next time the screen named `formName` is shown modally.
    void onModal(const std::string& formName, std::function<void(forms::Form&)> action);
    template <class T>
    void onModal(const std::string& formName, std::function<void(T&)> action) {
        onModal(formName, [action](forms::Form& f) { action(dynamic_cast<T&>(f)); });
    }

    forms::Answer msgBox(const std::string& text, forms::Buttons buttons, forms::Icon icon,
                         const std::string& title) override;
    void showModal(forms::Form& form) override;
    void show(forms::Form& form) override;
    void formClosed(forms::Form& form) override;
    void showReport(const forms::ReportDocument& document) override;
    [[noreturn]] void endProgram() override;
    // Logged as "busy" and "idle".
    void setBusy(bool busy) override { log_.push_back(busy ? "busy" : "idle"); }

    // Fails the test for every expected message or modal step that never happened.
    void verifyDone();

    const std::vector<std::string>& log() const { return log_; }
    const std::vector<Message>& shown() const { return shown_; }
    // Every report shown, expected or not, in order.
    const std::vector<forms::ReportDocument>& reports() const { return reports_; }
    bool ended() const { return ended_; }
    // The deepest nesting of modal screens seen so far.
    int maxModalDepth() const { return maxDepth_; }

  private:
    std::deque<Message> expected_;
    std::deque<std::pair<std::string, std::function<void(forms::Form&)>>> modal_;
    std::vector<Message> shown_;
    std::deque<std::pair<std::string, ReportAction>> expectedReports_;
    std::vector<forms::ReportDocument> reports_;
    std::vector<std::string> log_;
    bool ended_ = false;
    int depth_ = 0;
    int maxDepth_ = 0;
    bool verified_ = false;
};

}  // namespace tav::testing
