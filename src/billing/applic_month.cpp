#include "billing/applic_month.h"

#include "shell/screens.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "store/session.h"
#include "text/dates.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::billing {

using forms::Buttons;
using forms::Icon;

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
    txtApplicMonth.setText(text::formatDate({now.year, now.month, now.day}, "MMYYYY"));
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

// Stored without any check; an empty text makes the menu ask again.
void frmApplicMonPop::loginCancel_Click() {
    context_.session.applicMonth = txtApplicMonth.text();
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
