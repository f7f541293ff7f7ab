/*
 * Shows an About dialog. The constructor lays out the controls and wires the OK and System Info
 * buttons, and Form_Load fills the caption, title and version from the program title and
 * TAV_VERSION when the screen loads. OK, or its keys, unloads the dialog. System Info looks up a
 * system information program through the registry in the shared context and starts it, and tells
 * the clerk when none can be found or started.
 */
#include "app/about.h"

#include <filesystem>

#include "forms/keys.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace tav::app {

namespace {

constexpr const char* kUnavailable = "System Information Is Unavailable At This Time";

}  // namespace

frmAbout::frmAbout(shell::Context& context) : Form(context.ui, "frmAbout"), context_(context) {
    width = 5730;
    height = 3000;
    borderStyle = forms::BorderStyle::FixedDialog;
    picIcon.move(240, 240, 615, 435);
    lblTitle.move(1050, 240, 4200, 480);
    lblTitle.fontSize = 12;
    lblTitle.bold = true;
    lblVersion.move(1050, 780, 4200, 225);
    lblDescription.move(1050, 1125, 4200, 330);
    Line1.move(225, 1687, 5310, 15);
    Line2.move(240, 1697, 5310, 15);
    cmdOK.move(4125, 2100, 1260, 345);
    cmdOK.isDefault = true;
    cmdOK.isCancel = true;
    cmdSysInfo.move(4140, 2550, 1245, 345);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdOK.KeyPress = [this](int& k) { cmdOK_KeyPress(k); };
    cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
}

void frmAbout::Form_Load() {
    caption = std::string("About ") + forms::kAppTitle;
    lblVersion.caption = std::string("Version ") + TAV_VERSION;
    lblTitle.caption = forms::kAppTitle;
}

void frmAbout::cmdOK_Click() { unload(); }

void frmAbout::cmdOK_KeyPress(int& KeyAscii) {
    int k = KeyAscii;
    // The key is cleared before it is judged, so the button's own key handling never sees it.
    // Space or the letter o closes the box, and any other key only shows a message.
    KeyAscii = 0;
    if (k == forms::key::Space || forms::isLetter(k, 'o')) {
        cmdOK_Click();
    } else {
        ui().msgBox("You pressed the wrong key.");
    }
}

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    using platform::GetKeyValue;
    using platform::RegRoot;
    std::string path;
    // The tool's full path is read first. A folder is read, and MSINFO32.EXE looked for inside it,
    // only when that value is missing.
    bool found = GetKeyValue(context_.registry, RegRoot::LocalMachine,
                             "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path);
    if (!found) {
        std::string folder;
        if (GetKeyValue(context_.registry, RegRoot::LocalMachine,
                        "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
            std::filesystem::path candidate = std::filesystem::path(folder) / "MSINFO32.EXE";
            // The error_code form of exists does not throw, so a folder that cannot be examined
            // counts as not found.
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec)) {
                path = candidate.string();
                found = true;
            }
        }
    }
    if (!found || !platform::startProgram(path)) ui().msgBox(kUnavailable);
}

}  // namespace tav::app
