/*
 * Runs the login screen. Leaving the user name box looks the name up in the users file in the
 * working folder and keeps the user and password found. OK checks the typed name and password
 * against that kept pair. A refused login shows a message and ends the program, and an accepted
 * one closes the screen and opens the screens that follow login. Cancel, Escape, or closing by the
 * frame ends the program. The About menu entry shows the About dialog.
 */
#include "app/login.h"

#include "app/about.h"
#include "app/menu_navigation.h"
#include "forms/keys.h"
#include "shell/screens.h"
#include "store/session.h"
#include "store/users_file.h"
#include "text/strings.h"

namespace tav::app {

using forms::Buttons;
using forms::Icon;

frmTAVForm::frmTAVForm(shell::Context& context) : Form(context.ui, "frmTAVForm"), context_(context) {
    caption = "Tavrel";
    width = 4680;
    height = 2280;
    borderStyle = forms::BorderStyle::FixedSingle;
    menus.push_back({"mnuTAVMenu", "&About", [this] { mnuTAVMenu_Click(); }});

    lblUserName.move(360, 360, 1215, 285);
    txtUserName.move(1680, 315, 2520, 345);
    lblPassword.move(360, 855, 1215, 285);
    txtPassword.move(1680, 810, 2520, 345);
    // The password box shows an asterisk for each character typed.
    txtPassword.passwordChar = U'*';
    cmdOK.move(1200, 1500, 1095, 420);
    loginCancel.move(2520, 1500, 1095, 420);

    txtUserName.LostFocus = [this] { txtUserName_LostFocus(); };
    txtUserName.KeyPress = [this](int& k) { txtUserName_KeyPress(k); };
    txtPassword.KeyPress = [this](int& k) { txtPassword_KeyPress(k); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdOK.KeyPress = [this](int& k) { cmdOK_KeyPress(k); };
    loginCancel.Click = [this] { loginCancel_Click(); };
    loginCancel.KeyPress = [this](int& k) { loginCancel_KeyPress(k); };
}

void frmTAVForm::txtUserName_LostFocus() { lookUp(); }

// Walks pass.txt until the typed name is found; when it is not there, the last line's user
// and password remain, which can never match the typed name.
void frmTAVForm::lookUp() {
    try {
        // The lookup starts from the pair kept so far and writes its result back only if
        // lookUpUser returns without throwing.
        store::UserLookUp state{strUser, strPass};
        store::lookUpUser(context_.session.folders.working, txtUserName.text(), state);
        strUser = state.user;
        strPass = state.password;
    } catch (const store::UsersFileNotWritten& e) {
        ui().msgBox(std::string("The user file could not be written. ") + e.what(), Buttons::OK, Icon::Critical);
    } catch (const std::exception& e) {
        ui().msgBox(std::string("The user file could not be read. ") + e.what(), Buttons::OK, Icon::Critical);
    }
}

void frmTAVForm::txtUserName_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        loginCancel_Click();
    } else if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        // Enter in the name box never logs in. With an empty password it warns and moves the focus
        // to the password box, and otherwise it is only swallowed.
        if (txtPassword.text().empty()) {
            ui().msgBox("You have not entered your password yet.");
            txtPassword.setFocus();
        }
    }
}

void frmTAVForm::txtPassword_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        loginCancel_Click();
    } else if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        cmdOK_Click();
    }
}

void frmTAVForm::cmdOK_Click() {
    // The typed pair is compared with whatever strUser and strPass the last lookUp left there.
    if (!store::loginAccepted(txtUserName.text(), txtPassword.text(), {strUser, strPass})) {
        ui().msgBox("You are not allowed to enter this system.");
        ui().endProgram();
    }
    hide();
    unload();
    openAfterLogin(context_);
}

void frmTAVForm::cmdOK_KeyPress(int& KeyAscii) {
    int k = KeyAscii;
    // Every key is cleared before it is judged. The letter c cancels, Space, Enter or the letter o
    // logs in, and anything else shows a message.
    KeyAscii = 0;
    if (forms::isLetter(k, 'c')) {
        loginCancel_Click();
    } else if (k == forms::key::Space || k == forms::key::Return || forms::isLetter(k, 'o')) {
        cmdOK_Click();
    } else {
        ui().msgBox("You pressed the wrong key.");
    }
}

void frmTAVForm::loginCancel_Click() {
    ui().msgBox("Goodbye.", Buttons::OK, Icon::None, "Login Cancel");
    ui().endProgram();
}

void frmTAVForm::loginCancel_KeyPress(int& KeyAscii) {
    int k = KeyAscii;
    KeyAscii = 0;
    // Esc is the cancel key everywhere else on this screen, and Enter presses the focused
    // button: on the Cancel button both cancel rather than log in.
    if (forms::isLetter(k, 'c') || k == forms::key::Escape || k == forms::key::Return) {
        loginCancel_Click();
    } else {
        // Any key other than c, Escape or Enter on the Cancel button goes on to the login check.
        cmdOK_Click();
    }
}

// The About dialog comes from the shared screens in the context.
void frmTAVForm::mnuTAVMenu_Click() { context_.screens.get<frmAbout>().show(); }

// Closing the window by its frame is a cancelled login: the program ends.
void frmTAVForm::Form_QueryUnload(bool&, forms::UnloadMode mode) {
    // For every other unload mode, cancel is left as it is and the unload goes ahead.
    if (mode == forms::UnloadMode::FromFrame) ui().endProgram();
}

}  // namespace tav::app
