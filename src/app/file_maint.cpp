/*
 * Runs the File Maintenance menu, which also serves as the Report Generation sub-menu;
 * isReportMenu tells the two apart by the title label. OK resets prevCancel in the session and
 * sends the selected option to the file-maintenance or report branch. Each branch asks for the
 * applicable month where it needs one and then opens the next screen or report. Back, Escape, and
 * closing by the frame all hide and unload the menu and return to the main menu. Any exception
 * thrown under OK ends that choice with a message box and leaves the menu open.
 */
#include "app/file_maint.h"

#include "app/main_menu.h"
#include "billing/applic_month.h"
#include "billing/bill_down.h"
#include "diskette/generation.h"
#include "diskette/generation_input.h"
#include "employer/accept_er.h"
#include "forms/keys.h"
#include "reports/employee_list.h"
#include "reports/transmittal.h"
#include "shell/navigation.h"
#include "shell/screens.h"
#include "store/session.h"
#include "update/file_update.h"

namespace tav::app {

using forms::key::Escape;
using forms::key::Return;

frmFileMaint::frmFileMaint(shell::Context& context) : Form(context.ui, "frmFileMaint"), context_(context) {
    caption = "KORVANE";
    width = 11340;
    height = 8820;
    borderStyle = forms::BorderStyle::FixedDialog;
    shell::placeScreenTitle(Label2);
    fraFileMaint.move(2200, 2600, 6940, 3800);
    // Inside the frame, positions count from its corner.
    int top = 500;
    // The four options stack inside the frame at tops 500, 1300, 2100 and 2900, and each one's
    // Enter and Escape go to option_KeyPress.
    for (forms::OptionButton* option : {&optFileMain, &optRepGen, &optRestBack, &optEmpMaint}) {
        option->container = &fraFileMaint;
        option->move(1800, top, 3600, 375);
        option->KeyPress = [this](int& k) { option_KeyPress(k); };
        top += 800;
    }
    cmdOK.move(3000, 6800, 2400, 495);
    tavProcExit.move(5600, 6800, 2400, 495);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdOK.KeyPress = [this](int& k) { cmdOK_KeyPress(k); };
    tavProcExit.Click = [this] { tavProcExit_Click(); };
    tavProcExit.KeyPress = [this](int& k) { tavProcExit_KeyPress(k); };
}

void frmFileMaint::Form_Load() {
    optFileMain.caption = "Copy Billing Records";
    optRepGen.caption = "File Update";
    optRestBack.caption = "Generation of TAV Diskette";
    optEmpMaint.caption = "Employer File Update";
    // Copy Billing Records is selected whenever the screen loads.
    optFileMain.setValue(true);
}

void frmFileMaint::setHeader(const std::string& name, const std::string& address, const std::string& date,
                             const std::string& time) {
    // The header controls are filled only after load, so onLoad cannot overwrite them.
    load();
    header.lblMainHeader.caption = name;
    header.Label4.caption = address;
    header.lblMainSysDate.caption = date;
    header.lblMainTime.caption = time;
}

void frmFileMaint::cmdOK_Click() {
    try {
        // prevCancel is cleared before each choice, so only a cancel made during this choice is
        // seen afterward.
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
void frmFileMaint::fileMaintenanceChoice() {
    store::Session& s = context_.session;
    if (optFileMain.value()) {
        billing::openChooser(context_, store::ChooserMode::CopyBilling);
        // The chooser mode is set back to None once the chooser call returns.
        s.chooserMode = store::ChooserMode::None;
    } else if (optRepGen.value()) {
        askMonth();
        // File Update gets the menu's caption, date, employer name and address, with the month
        // just asked taking the time slot.
        update::openFileUpdate(context_, {caption, header.lblMainSysDate.caption, s.applicMonth,
                                          header.lblMainHeader.caption, header.Label4.caption});
    } else if (optRestBack.value()) {
        askMonth();
        s.prevopt = "Generation of TAV Diskette";
        // If the receipt already stands, the diskette is generated directly; otherwise the
        // generation input screen opens first.
        if (diskette::receiptStands(context_)) {
            diskette::gen_tav_disk(context_);
        } else {
            diskette::openGenerationInput(context_, diskette::frmMainMenu::Mode::Generation,
                                          "Generation of TAV Diskette");
        }
    } else if (optEmpMaint.value()) {
        // The menu unloads before the employer screen opens modally in its place. The employer
        // number and name cannot be edited in Update mode, and the number is capped at 10
        // characters.
        unload();
        auto& employer = context_.screens.get<employer::frmAcceptER>();
        employer.load();
        employer.mode = employer::frmAcceptER::Mode::Update;
        employer.caption = "Employer File Update";
        employer.txtERNum.enabled = false;
        employer.txtERName.enabled = false;
        employer.txtERNum.maxLength = 10;
        employer.showModalInPlaceOf(*this);
    }
}

void frmFileMaint::reportChoice() {
    store::Session& s = context_.session;
    if (optFileMain.value()) {
        askMonth();
        s.prevopt = "Employee File";
        reports::print_rem_rep(context_);
    } else if (optRepGen.value()) {
        s.prevopt = "Transmittal List";
        askMonth();
        reports::printTransmittal(context_);
        // After the transmittal prints, the sub-menu closes back to the main menu.
        tavProcExit_Click();
    }
}

void frmFileMaint::askMonth() { billing::askApplicMonth(context_, caption); }

void frmFileMaint::cmdOK_KeyPress(int& KeyAscii) {
    // Only Escape is consumed here; other keys reach the button unchanged.
    if (KeyAscii != Escape) return;
    KeyAscii = 0;
    tavProcExit_Click();
}

void frmFileMaint::tavProcExit_Click() {
    hide();
    unload();
    context_.navigation.toMainMenu(*this);
}

void frmFileMaint::tavProcExit_KeyPress(int& KeyAscii) {
    // Every key on Back to Main, whatever it is, returns to the main menu.
    KeyAscii = 0;
    tavProcExit_Click();
}

void frmFileMaint::option_KeyPress(int& KeyAscii) {
    // Enter acts as OK and Escape as Back. Other keys are left for the option button.
    if (KeyAscii == Return) {
        KeyAscii = 0;
        cmdOK_Click();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        tavProcExit_Click();
    }
}

// Closing the menu by its window frame is Back to Main.
void frmFileMaint::Form_QueryUnload(bool& cancel, forms::UnloadMode mode) {
    if (mode != forms::UnloadMode::FromFrame) return;
    // Cancelling the frame close lets tavProcExit_Click do the unloading and the return to the
    // main menu.
    cancel = true;
    tavProcExit_Click();
}

}  // namespace tav::app
