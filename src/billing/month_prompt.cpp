#include "billing/month_prompt.h"

#include <algorithm>

#include "billing/month_messages.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "shell/screens.h"
#include "store/session.h"
#include "text/dates.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::billing {

using forms::Buttons;
using forms::Icon;

namespace {

// Six digits MMYYYY naming a month 01 to 12: the only text the file name, the header and the
// reports can carry as a month.
bool isMonth(const std::string& t) {
    if (t.size() != 6 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int month = std::stoi(t.substr(0, 2));
    return month >= 1 && month <= 12 && text::isDate(text::left(t, 2) + "/" + text::right(t, 4));
}

}  // namespace

MonthPrompt::MonthPrompt(shell::Context& context) : Form(context.ui, "MonthPrompt"), context_(context) {
    caption = "Tavrel";
    width = 6000;
    height = 1800;
    borderStyle = forms::BorderStyle::FixedDialog;
    monthLabel.move(240, 300, 4200, 285);
    monthField.move(4560, 255, 1080, 345);
    monthField.maxLength = 6;
    okButton.move(1620, 1020, 1215, 420);
    cancelButton.move(3060, 1020, 1215, 420);
    // Cancel always closes the prompt, so moving to it does not check the text.
    cancelButton.causesValidation = false;

    monthField.KeyPress = [this](int& k) { onMonthKey(k); };
    monthField.Validate = [this](bool& cancel) { validateMonth(cancel); };
    monthField.Change = [this] { changed_ = true; };
    okButton.Click = [this] { onOk(); };
    cancelButton.Click = [this] { onCancel(); };
}

void MonthPrompt::onLoad() {
    const platform::DateTime now = context_.clock.now();
    startMonth_ = text::formatDate({now.year, now.month, now.day}, "MMYYYY");
    monthField.setText(startMonth_);
    monthField.selectAll();
    changed_ = false;
}

void MonthPrompt::onMonthKey(int& KeyAscii) {
    if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        onOk();
    } else if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        onCancel();
    }
}

void MonthPrompt::validateMonth(bool& cancel) {
    const std::string& t = monthField.text();
    if (t.empty()) {
        ui().msgBox(messages::kEnterMonth);
        cancel = true;
    } else if (changed_ && !text::isNumeric(t)) {
        ui().msgBox(messages::kMonthNotNumeric, Buttons::OK, Icon::Critical, "Error");
        cancel = true;
    }
}

std::optional<std::string> applicableMonthRefusal(const std::string& t) {
    if (!text::isDate(text::left(t, 2) + "/" + text::right(t, 4))) return messages::kInvalidMonth;
    if (!text::isNumeric(t)) return messages::kNonNumericMonth;
    // The two checks above let "1204" through as month 12 of the year 1204.
    if (!isMonth(t)) return messages::kInvalidMonth;
    return std::nullopt;
}

void setApplicableMonth(store::Session& s, const std::string& month) {
    s.applicMonth = month;
    s.diskFileName += text::right(month, 2) + text::left(month, 2);
}

void MonthPrompt::onOk() {
    const std::string t = monthField.text();
    if (const std::optional<std::string> refusal = applicableMonthRefusal(t)) {
        refuse(*refusal);
        return;
    }
    setApplicableMonth(context_.session, t);
    unload();
}

void MonthPrompt::refuse(const std::string& message) {
    ui().msgBox(message, Buttons::OK, Icon::Critical, "Error");
    monthField.setFocus();
    monthField.selectAll();
}

// Cancel (Esc, or a click, which runs no check on leaving the box) keeps a month typed whole;
// anything else gives way to the month the prompt started with, so no text that is not a month
// becomes the month of the whole run.
void MonthPrompt::onCancel() {
    const std::string& t = monthField.text();
    context_.session.applicMonth = isMonth(t) ? t : startMonth_;
    unload();
}

void askApplicMonth(shell::Context& context, const std::string& caption) {
    while (context.session.applicMonth.empty()) {
        auto& prompt = context.screens.get<MonthPrompt>();
        prompt.caption = caption;
        prompt.showModal();
    }
}

}  // namespace tav::billing
