/*
 * Shows an About dialog. The constructor lays out the controls and wires OK and System Info, and
 * onLoad fills the caption, title and version from the program title and TAV_VERSION. OK, or its
 * keys, unloads the dialog. System Info finds a system information program through the context's
 * registry and starts it, and shows the shared unavailable message when it cannot be found or
 * started.
 */
#include "app/about_box.h"

#include <filesystem>

#include "app/app_messages.h"
#include "forms/keys.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace tav::app {

AboutBox::AboutBox(shell::Context& context) : Form(context.ui, "AboutBox"), context_(context) {
    width = 5730;
    height = 3000;
    borderStyle = forms::BorderStyle::FixedDialog;
    iconPicture.move(240, 240, 615, 435);
    titleLabel.move(1050, 240, 4200, 480);
    titleLabel.fontSize = 12;
    titleLabel.bold = true;
    versionLabel.move(1050, 780, 4200, 225);
    descriptionLabel.move(1050, 1125, 4200, 330);
    Line1.move(225, 1687, 5310, 15);
    Line2.move(240, 1697, 5310, 15);
    okButton.move(4125, 2100, 1260, 345);
    okButton.isDefault = true;
    okButton.isCancel = true;
    systemInfoButton.move(4140, 2550, 1245, 345);

    okButton.Click = [this] { onOk(); };
    okButton.KeyPress = [this](int& k) { onOkKey(k); };
    systemInfoButton.Click = [this] { onSystemInfo(); };
}

void AboutBox::onLoad() {
    caption = std::string("About ") + forms::kAppTitle;
    versionLabel.caption = std::string("Version ") + TAV_VERSION;
    titleLabel.caption = forms::kAppTitle;
}

void AboutBox::onOk() { unload(); }

void AboutBox::onOkKey(int& KeyAscii) {
    int k = KeyAscii;
    // Clearing the key first means no key falls through to the button. Only Space or the letter o
    // closes the box, and every other key gets the wrong-key message.
    KeyAscii = 0;
    if (k == forms::key::Space || forms::isLetter(k, 'o')) {
        onOk();
    } else {
        ui().msgBox(messages::kWrongKey);
    }
}

void AboutBox::onSystemInfo() { startSystemInfo(); }

void AboutBox::startSystemInfo() {
    using platform::readKeyValue;
    using platform::RegRoot;
    std::string path;
    // The tool's own path value is preferred. The folder value is read only as a fallback, and it
    // counts only if MSINFO32.EXE exists there.
    bool found = readKeyValue(context_.registry, RegRoot::LocalMachine,
                             "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path);
    if (!found) {
        std::string folder;
        if (readKeyValue(context_.registry, RegRoot::LocalMachine,
                        "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
            std::filesystem::path candidate = std::filesystem::path(folder) / "MSINFO32.EXE";
            // With an error_code, exists reports a folder it cannot examine as absent and does not
            // throw.
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec)) {
                path = candidate.string();
                found = true;
            }
        }
    }
    if (!found || !platform::startProgram(path)) ui().msgBox(messages::kSystemInfoUnavailable);
}

}  // namespace tav::app
