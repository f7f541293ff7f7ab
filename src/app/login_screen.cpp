/*
 * Runs the login window: the constructor lays out the six controls and routes their key, click and
 * focus events to the handlers. Leaving the user name field runs lookUp, which asks
 * store::lookUpUser to scan the users file in the working folder and keeps the user and password
 * it stopped on in lastUserRead and lastPasswordRead. onOk judges the typed name and password
 * against that pair, so it depends on what the last lookup left. Esc, Cancel and closing the frame
 * all end the program; an accepted login records the user name, unloads this screen and hands on
 * to openAfterLogin.
 */
#include "app/login_screen.h"

#include "app/about_box.h"
#include "app/app_messages.h"
#include "app/menu_navigation.h"
#include "forms/keys.h"
#include "shell/screens.h"
#include "store/login_messages.h"
#include "store/session.h"
#include "store/users_file.h"
#include "text/strings.h"

namespace tav::app {

using forms::Buttons;
using forms::Icon;

// Each KeyPress lambda passes the key by reference, so a handler can set it to 0 to swallow the
// keystroke before the control sees it.
LoginScreen::LoginScreen(shell::Context& context) : Form(context.ui, "LoginScreen"), context_(context) {
    caption = "Tavrel";
    width = 4680;
    height = 2280;
    borderStyle = forms::BorderStyle::FixedSingle;
    menus.push_back({"aboutMenu", "&About", [this] { onAboutMenu(); }});

    userNameLabel.move(360, 360, 1215, 285);
    userNameField.move(1680, 315, 2520, 345);
    passwordLabel.move(360, 855, 1215, 285);
    passwordField.move(1680, 810, 2520, 345);
    passwordField.passwordChar = U'*';
    okButton.move(1200, 1500, 1095, 420);
    cancelButton.move(2520, 1500, 1095, 420);

    userNameField.LostFocus = [this] { onUserNameLeave(); };
    userNameField.KeyPress = [this](int& k) { onUserNameKey(k); };
    passwordField.KeyPress = [this](int& k) { onPasswordKey(k); };
    okButton.Click = [this] { onOk(); };
    okButton.KeyPress = [this](int& k) { onOkKey(k); };
    cancelButton.Click = [this] { onCancel(); };
    cancelButton.KeyPress = [this](int& k) { onCancelKey(k); };
}

void LoginScreen::onUserNameLeave() { lookUp(); }

// Walks pass.txt until the typed name is found; when it is not there, the last line's user
// and password remain, which can never match the typed name.
void LoginScreen::lookUp() {
    try {
        // The lookup starts from the pair read last time, and both fields are written back only
        // after lookUpUser returns; a throw leaves them as they were.
        store::UserLookUp state{lastUserRead, lastPasswordRead};
        store::lookUpUser(context_.session.folders.working, userNameField.text(), state);
        lastUserRead = state.user;
        lastPasswordRead = state.password;
    } catch (const store::UsersFileNotWritten& e) {
        // Each failure shows a critical box with the exception's detail appended to a fixed
        // message, and the screen stays open for another try.
        ui().msgBox(std::string(store::messages::kUsersFileNotWritten) + e.what(), Buttons::OK,
                    Icon::Critical);
    } catch (const std::exception& e) {
        ui().msgBox(std::string(store::messages::kUsersFileNotRead) + e.what(), Buttons::OK, Icon::Critical);
    }
}

void LoginScreen::onUserNameKey(int& KeyAscii) {
    if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        onCancel();
    } else if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        // Enter in the name field never logs in: it only steers to an empty password field, and
        // once a password is typed it does nothing.
        if (passwordField.text().empty()) {
            ui().msgBox(messages::kNoPasswordYet);
            passwordField.setFocus();
        }
    }
}

void LoginScreen::onPasswordKey(int& KeyAscii) {
    if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        onCancel();
    } else if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        onOk();
    }
}

void LoginScreen::onOk() {
    // The typed pair is compared with the pair lookUp kept, not re-read from the file here.
    if (!store::loginAccepted(userNameField.text(), passwordField.text(), {lastUserRead, lastPasswordRead})) {
        ui().msgBox(store::messages::kNotAllowed);
        ui().endProgram();
    }
    context_.session.userName = userNameField.text();
    // This screen is hidden and unloaded before openAfterLogin, which may first run the
    // registration screen modally and then shows the main menu.
    hide();
    unload();
    openAfterLogin(context_);
}

void LoginScreen::onOkKey(int& KeyAscii) {
    // The key is copied and zeroed first, so every key pressed on OK is swallowed: 'c' cancels,
    // Space, Enter or 'o' log in, anything else only warns.
    int k = KeyAscii;
    KeyAscii = 0;
    if (forms::isLetter(k, 'c')) {
        onCancel();
    } else if (k == forms::key::Space || k == forms::key::Return || forms::isLetter(k, 'o')) {
        onOk();
    } else {
        ui().msgBox(messages::kWrongKey);
    }
}

void LoginScreen::onCancel() {
    ui().msgBox(messages::kGoodbye, Buttons::OK, Icon::None, messages::kGoodbyeTitle);
    ui().endProgram();
}

void LoginScreen::onCancelKey(int& KeyAscii) {
    int k = KeyAscii;
    KeyAscii = 0;
    // Esc is the cancel key everywhere else on this screen, and Enter presses the focused
    // button: on the Cancel button both cancel rather than log in.
    if (forms::isLetter(k, 'c') || k == forms::key::Escape || k == forms::key::Return) {
        onCancel();
    } else {
        // Any other key on the Cancel button, for example 'o', tries the login.
        onOk();
    }
}

void LoginScreen::onAboutMenu() { context_.screens.get<AboutBox>().show(); }

// Closing the window by its frame is a cancelled login: the program ends.
void LoginScreen::onQueryUnload(bool&, forms::UnloadMode mode) {
    // Other unload modes, such as the unload() in onOk, pass through without ending the program.
    if (mode == forms::UnloadMode::FromFrame) ui().endProgram();
}

}  // namespace tav::app
