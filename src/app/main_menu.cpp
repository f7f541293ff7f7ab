#include "app/main_menu.h"

#include <system_error>

#include "app/file_maint.h"
#include "billing/bill_down.h"
#include "diskette/disk_writer.h"
#include "employer/accept_er.h"
#include "forms/keys.h"
#include "shell/screens.h"
#include "store/employer_file.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::app {

using forms::Buttons;
using forms::Icon;

namespace {

constexpr const char* kCaption = "KORVANE";

}  // namespace

frmProcForm::frmProcForm(shell::Context& context) : Form(context.ui, "frmProcForm"), context_(context) {
    width = 11340;
    height = 6600;
    borderStyle = forms::BorderStyle::FixedSingle;
    shell::placeScreenTitle(Label2);
    optFileMain.move(4200, 2800, 3000, 375);
    optRepGen.move(4200, 3400, 3000, 375);
    optRestBack.move(4200, 4000, 3000, 375);
    cmdOK.move(3000, 5100, 2400, 495);
    tavProcExit.move(5600, 5100, 2400, 495);
    optFileMain.setValue(true);

    for (forms::OptionButton* option : {&optFileMain, &optRepGen, &optRestBack})
        option->KeyPress = [this](int& k) { option_KeyPress(k); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdOK.KeyPress = [this](int& k) { cmdOK_KeyPress(k); };
    tavProcExit.Click = [this] { tavProcExit_Click(); };
    tavProcExit.KeyPress = [this](int& k) { tavProcExit_KeyPress(k); };
}

// The clock is set here ("HH:MM") and on every activation (unpadded), and nowhere else: it does
// not tick while the menu stays open.
void frmProcForm::Form_Load() {
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    caption = kCaption;
    try {
        readEmployer();
    } catch (const std::system_error& e) {
        ui().msgBox(
            "Error loading main menu.\r" + std::to_string(e.code().value()) + "\r" + e.code().message(),
            Buttons::OK, Icon::Exclamation, kCaption);
    }
}

void frmProcForm::readEmployer() {
    store::Session& s = context_.session;
    s.strCurPath = s.folders.program.string();
    store::SetDirPath(s);
    const store::EmployerFile file(s.folders.program);
    if (!file.exists()) context_.screens.get<employer::frmAcceptER>().showModal();

    store::loadEmployer(file, s);
    s.diskFileName = diskette::getERCode(s.strERName);

    header.lblMainHeader.caption = text::trim(s.strERName);
    header.lblMainSysDate.caption = shell::headerDate(context_.clock);
    optFileMain.setValue(true);
    header.lblMainTime.caption = shell::headerTimeHHMM(context_.clock);
    header.Label4.caption = text::trim(s.strERAddr) + " " + text::trim(s.strERAddr2);
}

void frmProcForm::Form_Activate() {
    context_.session.strERName = text::leftJustify(text::trim(header.lblMainHeader.caption), 30);
    header.lblMainSysDate.caption = shell::headerDate(context_.clock);
    header.lblMainTime.caption = shell::headerTimeUnpadded(context_.clock);
}

void frmProcForm::cmdOK_Click() { actOnChoice("Error"); }

void frmProcForm::actOnChoice(const std::string& errorTitle) {
    try {
        auto& fileMaint = context_.screens.get<frmFileMaint>();
        fileMaint.setHeader(header.lblMainHeader.caption, header.Label4.caption,
                            header.lblMainSysDate.caption, header.lblMainTime.caption);
        if (optFileMain.value()) {
            unload();
            fileMaint.showModalInPlaceOf(*this);
        } else if (optRepGen.value()) {
            ShowReportMenu();
            hide();
            fileMaint.showModalInPlaceOf(*this);
        } else if (optRestBack.value()) {
            // The session keeps the mode afterwards, as the restore left it.
            billing::openChooser(context_, store::ChooserMode::RestoreBackup);
        }
    } catch (const std::exception& e) {
        ui().msgBox(e.what(), Buttons::OK, Icon::Exclamation, errorTitle);
    }
}

void frmProcForm::cmdOK_KeyPress(int& KeyAscii) {
    const int k = KeyAscii;
    KeyAscii = 0;
    if (k == forms::key::Escape) {
        tavProcExit_Click();
    } else {
        actOnChoice("Error on OKKeyPress");
    }
}

void frmProcForm::tavProcExit_Click() { ui().endProgram(); }

void frmProcForm::tavProcExit_KeyPress(int& KeyAscii) {
    KeyAscii = 0;
    tavProcExit_Click();
}

void frmProcForm::option_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::key::Return) {
        KeyAscii = 0;
        cmdOK_Click();
    } else if (KeyAscii == forms::key::Escape) {
        KeyAscii = 0;
        tavProcExit_Click();
    }
}

void frmProcForm::ShowReportMenu() {
    auto& fm = context_.screens.get<frmFileMaint>();
    fm.load();
    fm.Label2.caption = "Report Generation";
    fm.optRepGen.setValue(true);
    fm.optFileMain.caption = "Employee File";
    fm.optRepGen.caption = "Transmittal List";
    fm.optRestBack.visible = false;
    fm.optEmpMaint.visible = false;
    fm.Label2.visible = true;
    fm.Label2.move(2200, 1750);
    fm.Label2.alignment = forms::Align::Center;
    fm.fraFileMaint.geometry.top = 2000;
    fm.fraFileMaint.geometry.height = 2400;
    fm.cmdOK.move(3000, 4450);
    fm.tavProcExit.move(5600, 4450);
    fm.height = 5900;
    fm.width = 10000;
    // The date, the time and the address line keep inside the narrower window.
    fm.header.lblMainSysDate.geometry.left = 8060;
    fm.header.lblMainTime.geometry.left = 8060;
    fm.header.Label4.geometry.left = 1700;  // centred under the name, as in the wider menus
    fm.header.Label4.geometry.width = 8000;
    fm.header.lblMainHeader.geometry.left = 2800;
    fm.header.lblMainHeader.alignment = forms::Align::Center;
}

// Closing the main menu by its window frame is Exit.
void frmProcForm::Form_QueryUnload(bool&, forms::UnloadMode mode) {
    if (mode == forms::UnloadMode::FromFrame) tavProcExit_Click();
}

}  // namespace tav::app
