/*
 * Runs the File Maintenance menu, which also serves as the Report Generation sub-menu;
 * isReportMenu tells them apart by the title caption. onOk resets prevCancel in the session and
 * sends each of the four options to a file-maintenance or report action. Those actions ask for the
 * applicable month where needed, record the chosen option in prevopt, and open the next screen or
 * print a report. Back, Escape, and closing by the frame all hide and unload the menu before the
 * navigation returns to the main menu. Exceptions from any option become a message box.
 */
#include "app/file_maintenance_menu.h"

#include "app/main_menu.h"
#include "billing/month_prompt.h"
#include "billing/source_file_chooser.h"
#include "diskette/generation.h"
#include "diskette/month_check.h"
#include "diskette/receipt_screen.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "reports/change_history.h"
#include "reports/changes_since_file.h"
#include "reports/employee_list.h"
#include "reports/report_messages.h"
#include "reports/transmittal.h"
#include "shell/captions.h"
#include "shell/navigation.h"
#include "shell/screens.h"
#include "store/session.h"
#include "update/file_update.h"

namespace tav::app {

using forms::key::Escape;
using forms::key::Return;

FileMaintenanceMenu::FileMaintenanceMenu(shell::Context& context)
    : Form(context.ui, "FileMaintenanceMenu"), context_(context) {
    caption = "KORVANE";
    width = 11340;
    height = 8820;
    borderStyle = forms::BorderStyle::FixedDialog;
    shell::placeScreenTitle(screenTitle);
    optionsFrame.move(2200, 2600, 6940, 3800);
    // Inside the frame, positions count from its corner.
    int top = 500;
    // The options sit 800 apart inside the frame, at tops 500, 1300, 2100 and 2900, and all share
    // one key handler.
    for (forms::OptionButton* option : {&firstOption, &secondOption, &thirdOption, &employerOption}) {
        option->container = &optionsFrame;
        option->move(1800, top, 3600, 375);
        option->KeyPress = [this](int& k) { onOptionKey(k); };
        top += 800;
    }
    okButton.move(3000, 6800, 2400, 495);
    backButton.move(5600, 6800, 2400, 495);

    okButton.Click = [this] { onOk(); };
    okButton.KeyPress = [this](int& k) { onOkKey(k); };
    backButton.Click = [this] { onBack(); };
    backButton.KeyPress = [this](int& k) { onBackKey(k); };
}

void FileMaintenanceMenu::onLoad() {
    firstOption.caption = shell::captions::kCopyBilling;
    secondOption.caption = "File Update";
    thirdOption.caption = shell::captions::kGeneration;
    employerOption.caption = "Employer File Update";
    // The first option is selected again on every load, whatever was chosen last time.
    firstOption.setValue(true);
}

void FileMaintenanceMenu::setHeader(const std::string& name, const std::string& address,
                                    const std::string& date, const std::string& time) {
    // Loading first makes sure onLoad has run before the header captions are set, so it cannot
    // overwrite them.
    load();
    header.employerNameLabel.caption = name;
    header.employerAddressLabel.caption = address;
    header.dateLabel.caption = date;
    header.timeLabel.caption = time;
}

void FileMaintenanceMenu::onOk() {
    try {
        // prevCancel starts false for each choice, so a cancel left over from an earlier choice is
        // not seen.
        context_.session.prevCancel = false;
        if (isReportMenu()) {
            reportChoice();
        } else {
            fileMaintenanceChoice();
        }
    } catch (const std::exception& e) {
        ui().msgBox(e.what());
    }
}

// The screens of these options are not all built yet; each pending call marks where its
// screen opens, with the shared values set around it as they will be.
void FileMaintenanceMenu::fileMaintenanceChoice() {
    store::Session& s = context_.session;
    if (firstOption.value()) {
        billing::openChooser(context_, store::ChooserMode::CopyBilling);
        // chooserMode goes back to None once openChooser returns.
        s.chooserMode = store::ChooserMode::None;
    } else if (secondOption.value()) {
        askMonth();
        update::openFileUpdate(
            context_, {caption, header.dateLabel.caption, s.applicMonth, header.employerNameLabel.caption,
                       header.employerAddressLabel.caption});
    } else if (thirdOption.value()) {
        askMonth();
        s.prevopt = shell::captions::kGeneration;
        // If the pre-receipt check fails, the option stops after the month has been asked and
        // prevopt has been set. Either a direct generation, when the receipt stands, or the
        // receipt screen in Generation mode follows only when the check passes.
        if (!diskette::checkBeforeReceipt(context_)) return;
        if (diskette::receiptStands(context_)) {
            diskette::generateDisketteFile(context_);
        } else {
            diskette::openGenerationInput(context_, diskette::ReceiptScreen::Mode::Generation,
                                          shell::captions::kGeneration);
        }
    } else if (employerOption.value()) {
        // The menu unloads first, and the employer screen takes its place modally. In Update mode
        // the number and name are locked, and the number is limited to 10 characters.
        unload();
        auto& employer = context_.screens.get<employer::EmployerScreen>();
        employer.load();
        employer.mode = employer::EmployerScreen::Mode::Update;
        employer.caption = "Employer File Update";
        employer.numberField.enabled = false;
        employer.nameField.enabled = false;
        employer.numberField.maxLength = 10;
        employer.showModalInPlaceOf(*this);
    }
}

void FileMaintenanceMenu::reportChoice() {
    store::Session& s = context_.session;
    if (firstOption.value()) {
        askMonth();
        s.prevopt = "Employee File";
        reports::printEmployeeList(context_);
    } else if (secondOption.value()) {
        s.prevopt = shell::captions::kTransmittalList;
        askMonth();
        reports::printTransmittal(context_);
        // Only the transmittal returns straight to the main menu after printing. The other reports
        // leave the sub-menu open.
        onBack();
    } else if (thirdOption.value()) {
        askMonth();
        s.prevopt = shell::captions::kChangeHistory;
        reports::printChangeHistory(context_);
    } else if (employerOption.value()) {
        askMonth();
        s.prevopt = reports::messages::kChangesCaption;
        reports::printChangesSinceLastFile(context_);
    }
}

void FileMaintenanceMenu::askMonth() { billing::askApplicMonth(context_, caption); }

void FileMaintenanceMenu::onOkKey(int& KeyAscii) {
    // Escape on OK goes back; any other key passes through to the button untouched.
    if (KeyAscii != Escape) return;
    KeyAscii = 0;
    onBack();
}

void FileMaintenanceMenu::onBack() {
    hide();
    unload();
    context_.navigation.toMainMenu(*this);
}

void FileMaintenanceMenu::onBackKey(int& KeyAscii) {
    // Any key at all on the Back button goes back.
    KeyAscii = 0;
    onBack();
}

void FileMaintenanceMenu::onOptionKey(int& KeyAscii) {
    // On an option, Enter confirms and Escape goes back. Other keys stay with the option.
    if (KeyAscii == Return) {
        KeyAscii = 0;
        onOk();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        onBack();
    }
}

// Closing the menu by its window frame is Back to Main.
void FileMaintenanceMenu::onQueryUnload(bool& cancel, forms::UnloadMode mode) {
    if (mode != forms::UnloadMode::FromFrame) return;
    // The frame close is cancelled, and onBack performs the unload together with the return to the
    // main menu.
    cancel = true;
    onBack();
}

}  // namespace tav::app
