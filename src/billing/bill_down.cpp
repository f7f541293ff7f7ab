/*
 * A file chooser made of drive, folder and file lists plus a pattern box, serving two callers.
 * openChooser sets a mode, and OK hands the picked file to Rest_Back; chooseCopyFolder sets
 * copyFile, and OK instead copies that file from the program folder into the folder shown. A drive
 * change feeds the folder list and a folder change feeds the file list, each recording the folder
 * in session.strCurPath. Form_Load clears mode and copyFile, so both callers load before setting
 * them, and Form_Activate then moves to the diskette drive or, for a restore, to the BACKUP
 * folder.
 */
#include "billing/bill_down.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "billing/chooser_messages.h"
#include "billing/rest_back.h"
#include "forms/keys.h"
#include "forms/list_select.h"
#include "platform/atomic_file.h"
#include "shell/screens.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::billing {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using messages::kInsertDiskette;
using messages::kNotReady;

namespace {

constexpr const char* kSelectedPrefix = "Selected file for download is ";

// Only the last three characters count, case-sensitive except for txt and TXT: "pay.txt" gives
// "Selected file for download is a text file.", while "pay.MDB" is unsupported.
std::string fileTypeCaption(const std::string& name) {
    const std::string last = text::right(name, 3);
    std::string kind;
    if (last == "mdb")
        kind = "an access database file";
    else if (last == "txt" || last == "TXT")
        kind = "a text file";
    else if (last == "xls")
        kind = "an excel file";
    else if (last == "dbf" || last == "htm")
        kind = "a database file";
    else
        return "Selected file type is not supported.";
    return kSelectedPrefix + kind + ".";
}

}  // namespace

frmBillDown::frmBillDown(shell::Context& context) : Form(context.ui, "frmBillDown"), context_(context) {
    width = 7320;
    height = 4440;
    lblFileName.move(120, 120, 2895, 255);
    txtFileName.move(120, 390, 2895, 315);
    fleListBox.move(120, 780, 2895, 1980);
    lblFileType.move(120, 2880, 2895, 255);
    cmbDirec.move(120, 3150, 2895, 315);
    dirListBox.move(3240, 390, 2655, 2370);
    lstbxDrive.move(3240, 3150, 2655, 315);
    lstbxDrive.dropDown = true;
    cmdOK.move(6060, 390, 1140, 375);
    cmdCancel.move(6060, 900, 1140, 375);
    cmdCancel.isCancel = true;
    Frame1.move(120, 3600, 7080, 660);
    lblFileSel.move(120, 300, 6840, 255);  // inside Frame1
    // With Frame1 as container, the label's position is taken inside the frame.
    lblFileSel.container = &Frame1;

    lstbxDrive.Change = [this] { lstbxDrive_Change(); };
    dirListBox.Change = [this] { dirListBox_Change(); };
    cmbDirec.Click = [this] { cmbDirec_Click(); };
    fleListBox.Click = [this] { fleListBox_Click(); };
    fleListBox.GotFocus = [this] { fleListBox_GotFocus(); };
    fleListBox.DblClick = [this] { fleListBox_DblClick(); };
    fleListBox.KeyPress = [this](int& k) { fleListBox_KeyPress(k); };
    fleListBox.PatternChange = [this] { fleListBox_PatternChange(); };
    txtFileName.Change = [this] { txtFileName_Change(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

// The lists start on the program folder, as the platform's lists start on the current folder,
// without raising their change events: nothing has been chosen yet.
void frmBillDown::Form_Load() {
    mode = store::ChooserMode::None;
    copyFile.clear();
    caption = chooserTitle(mode);
    const platform::Folders& folders = context_.session.folders;
    cmbDirec.addItem("*.txt (Text Files)");
    cmbDirec.addItem("*.*   (All Files)");
    forms::selectQuietly(cmbDirec, 0);
    // Two drives: "a:" rooted at the diskette folder, and "/" whose list starts at the program
    // folder; the program drive is selected.
    lstbxDrive.setDrives({{"a:", folders.diskette, folders.diskette}, {"/", "/", folders.program}},
                         kProgramDrive);
    // This index is where lstbxDrive_Change returns when a drive is not ready; it is taken only at
    // load.
    savedDriveIndex = lstbxDrive.listIndex();
    // The folder list's Change handler is detached during setup and put back afterwards, even when
    // setup throws, since the catch below swallows the error.
    auto change = std::exchange(dirListBox.Change, nullptr);
    try {
        dirListBox.setDrive("/", "/", folders.program);
        fleListBox.setPattern("*.txt");
        fleListBox.setPath(folders.program);
    } catch (const std::exception&) {
        // An unreadable program folder leaves the lists empty; the user can still browse.
    }
    dirListBox.Change = std::move(change);
    // The folder read is the folder shown, not one an earlier chooser left behind.
    if (!fleListBox.path().empty()) context_.session.strCurPath = fleListBox.path().string();
}

void frmBillDown::Form_Activate() {
    store::Session& s = context_.session;
    try {
        // Every mode but RestoreBackup starts on the diskette drive and stores its root with a
        // trailing slash in strDirPath; a restore makes the BACKUP folder, owner-only, if needed
        // and opens it.
        if (mode != store::ChooserMode::RestoreBackup) {
            lstbxDrive.setDrive(kDisketteDrive);
            s.strDirPath = lstbxDrive.drive()->root.string() + "/";
        } else {
            lstbxDrive.setDrive(kProgramDrive);
            const fs::path backup = s.folders.program / "BACKUP";
            platform::makeOwnerOnlyFolder(backup);
            dirListBox.setPath(backup);
        }
    } catch (const forms::DeviceUnavailable&) {
        // Opened to copy a file the diskette did not take, the clerk has just been told why.
        if (copyFile.empty()) ui().msgBox(kInsertDiskette, Buttons::OK, Icon::Critical, caption);
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void frmBillDown::lstbxDrive_Change() {
    const forms::DriveListBox::Drive* drive = lstbxDrive.drive();
    if (drive == nullptr) return;
    try {
        // The diskette drive is shown to the folder list as "a:\\"; every other drive keeps its
        // caption.
        dirListBox.setDrive(drive->root, drive->caption == "a:" ? "a:\\" : drive->caption, drive->start);
        context_.session.strCurPath = dirListBox.path().string();
    } catch (const forms::DeviceUnavailable&) {
        ui().msgBox(kNotReady, Buttons::OK, Icon::Critical, "Error");
        // A drive that is not ready puts the list back on the drive chosen at load.
        lstbxDrive.setListIndex(savedDriveIndex);
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void frmBillDown::dirListBox_Change() {
    try {
        // The file list follows the new folder first, then the pattern from the box is applied
        // again.
        fleListBox.setPath(dirListBox.path());
        context_.session.strCurPath = dirListBox.path().string();
        fleListBox.setPattern(selectedPattern());
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void frmBillDown::showDriveError(const std::exception& e) {
    ui().msgBox(std::string("Error in Drive.") + e.what(), Buttons::OK, Icon::Critical, "Error");
}

std::string frmBillDown::selectedPattern() const {
    // The first five characters, trimmed: "*.txt (Text Files)" gives "*.txt" and "*.*   (All
    // Files)" gives "*.*".
    return text::trim(text::left(cmbDirec.selectedText(), 5));
}

void frmBillDown::cmbDirec_Click() { fleListBox.setPattern(selectedPattern()); }

void frmBillDown::fleListBox_PatternChange() { fleListBox.setPattern(selectedPattern()); }

void frmBillDown::fleListBox_Click() { txtFileName.setText(fleListBox.fileName()); }

void frmBillDown::fleListBox_GotFocus() { txtFileName.setText(fleListBox.fileName()); }

void frmBillDown::fleListBox_DblClick() { cmdOK_Click(); }

void frmBillDown::fleListBox_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::key::Return) return;
    KeyAscii = 0;
    cmdOK_Click();
}

void frmBillDown::txtFileName_Change() { lblFileSel.caption = fileTypeCaption(txtFileName.text()); }

// Rest_Back reports every outcome itself.
void frmBillDown::cmdOK_Click() {
    // A non-empty copyFile means chooseCopyFolder opened the chooser, so OK copies instead of
    // restoring.
    if (!copyFile.empty()) {
        copyIntoShownFolder();
        return;
    }
    // Whatever moved the shared folder since, OK reads from the folder the file list shows.
    if (!fleListBox.path().empty()) context_.session.strCurPath = fleListBox.path().string();
    context_.session.strFileName = fleListBox.fileName();
    // The busy indicator lasts for the whole Rest_Back call and ends when this scope closes.
    forms::BusyScope busy(ui());
    Rest_Back(context_, mode, context_.session.strFileName);
    hide();
    unload();
}

// A copy that fails keeps the chooser open, so another folder can be picked.
void frmBillDown::copyIntoShownFolder() {
    const fs::path folder = fleListBox.path();
    try {
        // Names are matched ignoring case in both folders, and the copy is atomic, so a failure
        // leaves no partly written file.
        platform::copyFileAtomically(platform::entryIgnoringCase(context_.session.folders.program, copyFile),
                                     platform::entryIgnoringCase(folder, copyFile));
    } catch (const std::system_error& e) {
        ui().msgBox(copyFile + " could not be copied to " + folder.string() + ".\r" + e.code().message(),
                    Buttons::OK, Icon::Exclamation, caption);
        return;
    }
    ui().msgBox(copyFile + " has been copied to " + folder.string() + ".");
    hide();
    unload();
}

void frmBillDown::cmdCancel_Click() {
    // Cancel clears the session's chooser mode as well as closing.
    context_.session.chooserMode = store::ChooserMode::None;
    hide();
    unload();
}

void chooseCopyFolder(shell::Context& context, const std::string& strFile) {
    auto& chooser = context.screens.get<frmBillDown>();
    // load comes first because Form_Load clears copyFile and mode.
    chooser.load();
    chooser.copyFile = strFile;
    // Opened by no menu, the chooser has no mode: its OK never replaces the loan table.
    context.session.chooserMode = store::ChooserMode::None;
    chooser.showModal();
}

void openChooser(shell::Context& context, store::ChooserMode mode) {
    auto& chooser = context.screens.get<frmBillDown>();
    chooser.load();
    chooser.mode = mode;
    // The caption follows the mode, and the session holds the same mode while the chooser is open.
    chooser.caption = chooserTitle(mode);
    context.session.chooserMode = mode;
    chooser.showModal();
}

}  // namespace tav::billing
