/*
 * Plays a test's script against the program's Ui calls. Each message box, modal screen and report
 * is matched in order against the front of its own queue and logged, and mismatches are reported
 * as non-fatal test failures. A modal screen with no matching step, or one its step leaves open,
 * throws ScriptExhausted to unwind the program instead. verifyDone, which the destructor also runs
 * if it was not called, reports whatever was scripted but never happened.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav::testing {

namespace {

forms::Answer defaultAnswer(forms::Buttons buttons) {
    // For example, YesNo gives Yes, YesNoDefaultNo gives No, and any other buttons give OK.
    if (buttons == forms::Buttons::YesNoDefaultNo) return forms::Answer::No;
    return buttons == forms::Buttons::YesNo ? forms::Answer::Yes : forms::Answer::OK;
}

}  // namespace

ScriptedUi::~ScriptedUi() {
    if (!verified_) verifyDone();
}

void ScriptedUi::expectMsg(const std::string& text, forms::Buttons buttons, forms::Icon icon,
                           const std::string& title, forms::Answer answer) {
    // OK means no answer was given, so an explicit OK on Yes/No buttons becomes those buttons'
    // default.
    if (answer == forms::Answer::OK) answer = defaultAnswer(buttons);
    expected_.push_back({text, buttons, icon, title, answer});
}

void ScriptedUi::onModal(const std::string& formName, std::function<void(forms::Form&)> action) {
    modal_.emplace_back(formName, std::move(action));
}

forms::Answer ScriptedUi::msgBox(const std::string& text, forms::Buttons buttons, forms::Icon icon,
                                 const std::string& title) {
    shown_.push_back({text, buttons, icon, title, forms::Answer::OK});
    log_.push_back("msg:" + text);
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << text << "\" titled \"" << title << "\"";
        // The default answer lets the program carry on past the unexpected box.
        return defaultAnswer(buttons);
    }
    Message want = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(want.text, text);
    EXPECT_EQ(want.title, title) << "title of \"" << text << "\"";
    EXPECT_EQ(static_cast<int>(want.icon), static_cast<int>(icon)) << "icon of \"" << text << "\"";
    EXPECT_EQ(static_cast<int>(want.buttons), static_cast<int>(buttons)) << "buttons of \"" << text << "\"";
    return want.answer;
}

void ScriptedUi::showModal(forms::Form& form) {
    log_.push_back("modal:" + form.name());
    form.activate();
    // A form that hides itself while activating uses no script step.
    if (!form.isVisible()) return;
    if (modal_.empty() || modal_.front().first != form.name()) {
        ADD_FAILURE() << "modal screen " << form.name() << " shown with no script step"
                      << (modal_.empty() ? std::string()
                                         : " (next step is for " + modal_.front().first + ")");
        throw ScriptExhausted{};
    }
    // The step is taken off the queue before it runs, so any modal screens it opens in turn match
    // the steps after it.
    auto action = std::move(modal_.front().second);
    modal_.pop_front();
    struct Depth {
        int& depth;
        explicit Depth(int& d, int& most) : depth(d) { most = std::max(most, ++depth); }
        ~Depth() { --depth; }
    } nesting(depth_, maxDepth_);
    action(form);
    if (form.isVisible()) {
        ADD_FAILURE() << "modal screen " << form.name() << " was left open by its script step";
        throw ScriptExhausted{};
    }
}

void ScriptedUi::show(forms::Form& form) {
    log_.push_back("show:" + form.name());
    form.activate();
}

void ScriptedUi::formClosed(forms::Form& form) { log_.push_back("close:" + form.name()); }

void ScriptedUi::showReport(const forms::ReportDocument& document) {
    reports_.push_back(document);
    log_.push_back("report:" + document.caption);
    if (expectedReports_.empty()) {
        ADD_FAILURE() << "unexpected report \"" << document.caption << "\"";
        return;
    }
    const auto [caption, action] = expectedReports_.front();
    expectedReports_.pop_front();
    EXPECT_EQ(caption, document.caption) << "caption of the report shown";
    // Printing runs the document's recordOutput with a callback that answers true.
    if (action == ReportAction::Print && document.recordOutput) document.recordOutput([] { return true; });
}

void ScriptedUi::endProgram() {
    ended_ = true;
    log_.push_back("end");
    throw forms::ProgramEnded{};
}

void ScriptedUi::verifyDone() {
    // Clearing the queues means a later call, or the destructor, reports nothing twice.
    verified_ = true;
    for (const Message& m : expected_)
        ADD_FAILURE() << "expected message box never shown: \"" << m.text << "\"";
    for (const auto& step : modal_) ADD_FAILURE() << "modal screen never shown: " << step.first;
    for (const auto& [caption, action] : expectedReports_) ADD_FAILURE() << "report never shown: " << caption;
    expected_.clear();
    expectedReports_.clear();
    modal_.clear();
}

}  // namespace tav::testing
