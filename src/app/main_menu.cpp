/*
 * Builds the main menu window, whose load reads the employer record into the session and the
 * header band, and whose three option buttons choose file maintenance, the report menu or
 * restoring a backup. Load runs readEmployer with loading_ set, which MenuNavigation::toMainMenu
 * checks so a registration screen opened during load does not show this menu again. File
 * maintenance and report generation both open the same FileMaintenanceMenu screen; showReportMenu
 * rewrites its captions and layout first. Each activation refreshes date and time and writes the
 * shown employer name back into the session, padded to 30 characters.
 */
#include "app/main_menu.h"

#include <system_error>

#include "app/file_maintenance_menu.h"
#include "billing/source_file_chooser.h"
#include "diskette/disk_writer.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "reports/report_messages.h"
#include "shell/captions.h"
#include "shell/screens.h"
#include "store/employer_file.h"
#include "store/login_messages.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::app {

using forms::Buttons;
using forms::Icon;

namespace {

// Used both as the window caption and as the title of the box shown when loading fails.
constexpr const char* kCaption = "KORVANE";

}  // namespace

MainMenu::MainMenu(shell::Context& context) : Form(context.ui, "MainMenu"), context_(context) {
    width = 11340;
    height = 6600;
    borderStyle = forms::BorderStyle::FixedSingle;
    shell::placeScreenTitle(screenTitle);
    fileMaintenanceOption.move(4200, 2800, 3000, 375);
    reportGenerationOption.move(4200, 3400, 3000, 375);
    restoreBackupOption.move(4200, 4000, 3000, 375);
    okButton.move(3000, 5100, 2400, 495);
    exitButton.move(5600, 5100, 2400, 495);
    // File Maintenance starts selected, so Enter on a fresh menu opens file maintenance.
    fileMaintenanceOption.setValue(true);

    // All three option buttons share one key handler, so Enter and Esc act the same whichever
    // option has focus.
    for (forms::OptionButton* option :
         {&fileMaintenanceOption, &reportGenerationOption, &restoreBackupOption})
        option->KeyPress = [this](int& k) { onOptionKey(k); };
    okButton.Click = [this] { onOk(); };
    okButton.KeyPress = [this](int& k) { onOkKey(k); };
    exitButton.Click = [this] { onExit(); };
    exitButton.KeyPress = [this](int& k) { onExitKey(k); };
}

// The clock is set here ("HH:MM") and on every activation (unpadded), and nowhere else: it does
// not tick while the menu stays open.
void MainMenu::onLoad() {
    // The Reset guard's destructor clears loading_ on every way out of onLoad, including an
    // exception other than std::system_error leaving it.
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    caption = kCaption;
    try {
        readEmployer();
    } catch (const std::system_error& e) {
        ui().msgBox(store::messages::mainMenuNotLoaded(e.code()), Buttons::OK, Icon::Exclamation, kCaption);
    }
}

void MainMenu::readEmployer() {
    store::Session& s = context_.session;
    // The program folder's text form is put into the session before setFolderPath is called with
    // that session.
    s.programFolderPath = s.folders.program.string();
    store::setFolderPath(s);
    const store::EmployerFile file(s.folders.program);
    // With no employer file yet, the registration screen runs modally here, while loading_ is
    // still true, and the file is loaded only after it closes.
    if (!file.exists()) context_.screens.get<employer::EmployerScreen>().showModal();

    store::loadEmployer(file, s);
    // The prefix derived from the employer name is the start of the diskette file name; the
    // applicable-month prompt appends year and month digits to it later.
    s.diskFileName = diskette::employerFilePrefix(s.employerNameText);

    header.employerNameLabel.caption = text::trim(s.employerNameText);
    header.dateLabel.caption = shell::headerDate(context_.clock);
    fileMaintenanceOption.setValue(true);
    header.timeLabel.caption = shell::headerTimeHHMM(context_.clock);
    header.employerAddressLabel.caption =
        text::trim(s.employerAddressText) + " " + text::trim(s.employerAddress2Text);
}

void MainMenu::onActivate() {
    // The header caption is trimmed and left-justified to 30 characters: "ABC" becomes "ABC"
    // followed by 27 spaces.
    context_.session.employerNameText = text::leftJustify(text::trim(header.employerNameLabel.caption), 30);
    header.dateLabel.caption = shell::headerDate(context_.clock);
    header.timeLabel.caption = shell::headerTimeUnpadded(context_.clock);
}

void MainMenu::onOk() { actOnChoice("Error"); }

// The header is copied into the sub-menu before the choice is read, so whichever path shows it
// carries this menu's employer, date and time.
void MainMenu::actOnChoice(const std::string& errorTitle) {
    try {
        auto& fileMaint = context_.screens.get<FileMaintenanceMenu>();
        fileMaint.setHeader(header.employerNameLabel.caption, header.employerAddressLabel.caption,
                            header.dateLabel.caption, header.timeLabel.caption);
        if (fileMaintenanceOption.value()) {
            // File maintenance unloads this menu before showing the sub-menu in its place, report
            // generation only hides it, and the restore chooser leaves it shown.
            unload();
            fileMaint.showModalInPlaceOf(*this);
        } else if (reportGenerationOption.value()) {
            // showReportMenu must run before the sub-menu is shown, since it loads that screen and
            // reconfigures it for reports.
            showReportMenu();
            hide();
            fileMaint.showModalInPlaceOf(*this);
        } else if (restoreBackupOption.value()) {
            // The session keeps the mode afterwards, as the restore left it.
            billing::openChooser(context_, store::ChooserMode::RestoreBackup);
        }
    } catch (const std::exception& e) {
        // errorTitle tells the click path ("Error") apart from the key path in the error box.
        ui().msgBox(e.what(), Buttons::OK, Icon::Exclamation, errorTitle);
    }
}

void MainMenu::onOkKey(int& KeyAscii) {
    const int k = KeyAscii;
    // Every key on OK is swallowed; Esc exits and any other key, for example 'x', acts on the
    // chosen option like a click.
    KeyAscii = 0;
    if (k == forms::key::Escape) {
        onExit();
    } else {
        actOnChoice("Error on OKKeyPress");
    }
}

void MainMenu::onExit() { ui().endProgram(); }

void MainMenu::onExitKey(int& KeyAscii) {
    // Any key pressed on the Exit button ends the program.
    KeyAscii = 0;
    onExit();
}

void MainMenu::onOptionKey(int& KeyAscii) {
    if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        onOk();
    } else if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        onExit();
    }
}

void MainMenu::showReportMenu() {
    auto& fm = context_.screens.get<FileMaintenanceMenu>();
    // The shared sub-menu is loaded, then its title, option captions, positions and window size
    // are overwritten for report mode.
    fm.load();
    fm.screenTitle.caption = shell::captions::kReportGeneration;
    // The second option, the transmittal list, starts selected in the report menu.
    fm.secondOption.setValue(true);
    fm.firstOption.caption = "Employee File";
    fm.secondOption.caption = shell::captions::kTransmittalList;
    fm.thirdOption.caption = shell::captions::kChangeHistory;
    fm.employerOption.caption = reports::messages::kChangesCaption;
    fm.screenTitle.visible = true;
    fm.screenTitle.move(2200, 1750);
    fm.screenTitle.alignment = forms::Align::Center;
    fm.optionsFrame.geometry.top = 2000;
    fm.optionsFrame.geometry.height = 3600;
    fm.okButton.move(3000, 5650);
    fm.backButton.move(5600, 5650);
    fm.height = 7100;
    fm.width = 10000;
    // The date, the time and the address line keep inside the narrower window.
    fm.header.dateLabel.geometry.left = 8060;
    fm.header.timeLabel.geometry.left = 8060;
    fm.header.employerAddressLabel.geometry.left = 1700;  // centred under the name, as in the wider menus
    fm.header.employerAddressLabel.geometry.width = 8000;
    fm.header.employerNameLabel.geometry.left = 2800;
    fm.header.employerNameLabel.alignment = forms::Align::Center;
}

// Closing the main menu by its window frame is Exit.
void MainMenu::onQueryUnload(bool&, forms::UnloadMode mode) {
    // Other unload modes, such as the unload() before file maintenance opens, pass through without
    // ending the program.
    if (mode == forms::UnloadMode::FromFrame) onExit();
}

}  // namespace tav::app
