#include "billing/applic_month.h"

#include <algorithm>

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

frmApplicMonPop::frmApplicMonPop(shell::Context& context)
    : Form(context.ui, "frmApplicMonPop"), context_(context) {
    caption = "Tavrel";
    width = 6000;
    height = 1800;
    borderStyle = forms::BorderStyle::FixedDialog;
    lblApplicMonth.move(240, 300, 4200, 285);
    txtApplicMonth.move(4560, 255, 1080, 345);
    txtApplicMonth.maxLength = 6;
    cmdOK.move(1620, 1020, 1215, 420);
    loginCancel.move(3060, 1020, 1215, 420);
    // Cancel always closes the prompt, so moving to it does not check the text.
    loginCancel.causesValidation = false;

    txtApplicMonth.KeyPress = [this](int& k) { txtApplicMonth_KeyPress(k); };
    txtApplicMonth.Validate = [this](bool& cancel) { txtApplicMonth_Validate(cancel); };
    txtApplicMonth.Change = [this] { changed_ = true; };
    cmdOK.Click = [this] { cmdOK_Click(); };
    loginCancel.Click = [this] { loginCancel_Click(); };
}

void frmApplicMonPop::Form_Load() {
    const platform::DateTime now = context_.clock.now();
    startMonth_ = text::formatDate({now.year, now.month, now.day}, "MMYYYY");
    txtApplicMonth.setText(startMonth_);
    txtApplicMonth.selectAll();
    changed_ = false;
}

void frmApplicMonPop::txtApplicMonth_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        cmdOK_Click();
    } else if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        loginCancel_Click();
    }
}

void frmApplicMonPop::txtApplicMonth_Validate(bool& cancel) {
    const std::string& t = txtApplicMonth.text();
    if (t.empty()) {
        ui().msgBox("Please enter valid applicable month.");
        cancel = true;
    } else if (changed_ && !text::isNumeric(t)) {
        ui().msgBox("Invalid applicable month entered.", Buttons::OK, Icon::Critical, "Error");
        cancel = true;
    }
}

void frmApplicMonPop::cmdOK_Click() {
    const std::string t = txtApplicMonth.text();
    if (!text::isDate(text::left(t, 2) + "/" + text::right(t, 4))) {
        refuse("You entered an invalid applicable month.");
        return;
    }
    if (!text::isNumeric(t)) {
        refuse("You entered a non-numeric applicable month.");
        return;
    }
    // The two checks above let "1204" through as month 12 of the year 1204.
    if (!isMonth(t)) {
        refuse("You entered an invalid applicable month.");
        return;
    }
    store::Session& s = context_.session;
    s.applicMonth = t;
    s.diskFileName += text::right(t, 2) + text::left(t, 2);
    unload();
}

void frmApplicMonPop::refuse(const std::string& message) {
    ui().msgBox(message, Buttons::OK, Icon::Critical, "Error");
    txtApplicMonth.setFocus();
    txtApplicMonth.selectAll();
}

// Cancel (Esc, or a click, which runs no check on leaving the box) keeps a month typed whole;
// anything else gives way to the month the prompt started with, so no text that is not a month
// becomes the month of the whole run.
void frmApplicMonPop::loginCancel_Click() {
    const std::string& t = txtApplicMonth.text();
    context_.session.applicMonth = isMonth(t) ? t : startMonth_;
    unload();
}

void askApplicMonth(shell::Context& context, const std::string& caption) {
    while (context.session.applicMonth.empty()) {
        auto& prompt = context.screens.get<frmApplicMonPop>();
        prompt.caption = caption;
        prompt.showModal();
    }
}

}  // namespace tav::billing
