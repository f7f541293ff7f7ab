/*
 * SourceFileChooser is a form of drive, folder, file and file type lists, and one of three entry
 * points decides what its OK does. openChooser() sets a mode and OK imports the chosen file
 * through importChosenFile(). chooseCopyFolder() sets copyFile and OK copies that program-folder
 * file into the folder shown. pickBackupFile() sets the picked callback and OK hands the chosen
 * path back. Each entry point calls load() before setting its fields, because onLoad() clears
 * mode, copyFile and picked. The session's programFolderPath follows the folder list as it moves
 * and is set again from the file list at OK.
 */
#include "billing/source_file_chooser.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "billing/chooser_messages.h"
#include "billing/chosen_file.h"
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

// Judged by the last three characters, matched case-sensitively except for "txt" and "TXT":
// "LOANS.TXT" gives "Selected file for download is a text file.", while "data.MDB" is not
// supported.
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

SourceFileChooser::SourceFileChooser(shell::Context& context)
    : Form(context.ui, "SourceFileChooser"), context_(context) {
    width = 7320;
    height = 4440;
    fileNameLabel.move(120, 120, 2895, 255);
    fileNameField.move(120, 390, 2895, 315);
    fileList.move(120, 780, 2895, 1980);
    fileTypeLabel.move(120, 2880, 2895, 255);
    fileTypeList.move(120, 3150, 2895, 315);
    folderList.move(3240, 390, 2655, 2370);
    driveList.move(3240, 3150, 2655, 315);
    driveList.dropDown = true;
    okButton.move(6060, 390, 1140, 375);
    cancelButton.move(6060, 900, 1140, 375);
    cancelButton.isCancel = true;
    statusFrame.move(120, 3600, 7080, 660);
    // Given relative to statusFrame, which becomes its container on the next line.
    fileStatusLabel.move(120, 300, 6840, 255);  // inside statusFrame
    fileStatusLabel.container = &statusFrame;

    driveList.Change = [this] { onDriveChange(); };
    folderList.Change = [this] { onFolderChange(); };
    fileTypeList.Click = [this] { onFileTypeClick(); };
    fileList.Click = [this] { onFileClick(); };
    fileList.GotFocus = [this] { onFileListFocus(); };
    fileList.DblClick = [this] { onFileDoubleClick(); };
    fileList.KeyPress = [this](int& k) { onFileListKey(k); };
    fileList.PatternChange = [this] { onFilePatternChange(); };
    fileNameField.Change = [this] { onFileNameChange(); };
    okButton.Click = [this] { onOk(); };
    cancelButton.Click = [this] { onCancel(); };
}

// The lists start on the program folder, as the platform's lists start on the current folder,
// without raising their change events: nothing has been chosen yet.
void SourceFileChooser::onLoad() {
    mode = store::ChooserMode::None;
    copyFile.clear();
    picked = nullptr;
    caption = chooserTitle(mode);
    const platform::Folders& folders = context_.session.folders;
    // selectedPattern() takes the first five characters of these items, so their layout matters.
    fileTypeList.addItem("*.txt (Text Files)");
    fileTypeList.addItem("*.*   (All Files)");
    forms::selectQuietly(fileTypeList, 0);
    // The program folder's drive: the one root here, its drive letter's on Windows ("c:").
    const bool lettered = folders.program.has_root_name();
    const fs::path root = lettered ? folders.program.root_path() : fs::path("/");
    const std::string rootCaption = lettered ? text::toLower(folders.program.root_name().string()) : "/";
    // Two drives, the diskette and the program folder's root; kProgramDrive selects the second to
    // start with.
    driveList.setDrives({{"a:", folders.diskette, folders.diskette}, {rootCaption, root, folders.program}},
                        kProgramDrive);
    // Restored when a later drive change finds the drive not ready.
    savedDriveIndex = driveList.listIndex();
    // The handler is detached during setup and put back after the try, on both the normal and the
    // failing path.
    auto change = std::exchange(folderList.Change, nullptr);
    try {
        folderList.setDrive(root, rootCaption, folders.program);
        fileList.setPattern("*.txt");
        fileList.setPath(folders.program);
    } catch (const std::exception&) {
        // An unreadable program folder leaves the lists empty; the user can still browse.
    }
    folderList.Change = std::move(change);
    // The folder read is the folder shown, not one an earlier chooser left behind.
    if (!fileList.path().empty()) context_.session.programFolderPath = fileList.path().string();
}

void SourceFileChooser::onActivate() {
    store::Session& s = context_.session;
    try {
        // Only a chooser in Restore Backup mode or with a picked callback opens on the program
        // folder's BACKUP folder, created owner-only first; every other one opens on the diskette.
        if (mode != store::ChooserMode::RestoreBackup && !picked) {
            driveList.setDrive(kDisketteDrive);
            // The diskette root with "/" added becomes the session's folderPath.
            s.folderPath = driveList.drive()->root.string() + "/";
        } else {
            driveList.setDrive(kProgramDrive);
            const fs::path backup = s.folders.program / "BACKUP";
            platform::makeOwnerOnlyFolder(backup);
            folderList.setPath(backup);
        }
    } catch (const forms::DeviceUnavailable&) {
        // Opened to copy a file the diskette did not take, the clerk has just been told why.
        if (copyFile.empty()) ui().msgBox(kInsertDiskette, Buttons::OK, Icon::Critical, caption);
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void SourceFileChooser::onDriveChange() {
    const forms::DriveListBox::Drive* drive = driveList.drive();
    if (drive == nullptr) return;
    try {
        // The diskette's folder list is captioned "a:\".
        folderList.setDrive(drive->root, drive->caption == "a:" ? "a:\\" : drive->caption, drive->start);
        context_.session.programFolderPath = folderList.path().string();
    } catch (const forms::DeviceUnavailable&) {
        ui().msgBox(kNotReady, Buttons::OK, Icon::Critical, "Error");
        // Goes back to the index saved at load, not to the drive chosen just before.
        driveList.setListIndex(savedDriveIndex);
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void SourceFileChooser::onFolderChange() {
    try {
        fileList.setPath(folderList.path());
        context_.session.programFolderPath = folderList.path().string();
        // Set again after the path, so the new folder is listed with the selected file type.
        fileList.setPattern(selectedPattern());
    } catch (const std::exception& e) {
        showDriveError(e);
    }
}

void SourceFileChooser::showDriveError(const std::exception& e) {
    ui().msgBox(std::string("Error in Drive.") + e.what(), Buttons::OK, Icon::Critical, "Error");
}

std::string SourceFileChooser::selectedPattern() const {
    // "*.*   (All Files)" gives "*.*  " when cut to five characters, and "*.*" when trimmed.
    return text::trim(text::left(fileTypeList.selectedText(), 5));
}

void SourceFileChooser::onFileTypeClick() { fileList.setPattern(selectedPattern()); }

// Any pattern change on the list is overridden by the selected file type.
void SourceFileChooser::onFilePatternChange() { fileList.setPattern(selectedPattern()); }

void SourceFileChooser::onFileClick() { fileNameField.setText(fileList.fileName()); }

void SourceFileChooser::onFileListFocus() { fileNameField.setText(fileList.fileName()); }

// A double click and Return in the list both do what OK does.
void SourceFileChooser::onFileDoubleClick() { onOk(); }

void SourceFileChooser::onFileListKey(int& KeyAscii) {
    if (KeyAscii != forms::key::Return) return;
    KeyAscii = 0;
    onOk();
}

void SourceFileChooser::onFileNameChange() {
    fileStatusLabel.caption = fileTypeCaption(fileNameField.text());
}

// importChosenFile reports every outcome itself.
void SourceFileChooser::onOk() {
    // A pending copy is checked first, then a picked callback, and only then the import.
    if (!copyFile.empty()) {
        copyIntoShownFolder();
        return;
    }
    if (picked) {
        const std::string name = fileList.fileName();
        if (name.empty()) return;  // nothing chosen yet: the chooser stays
        // Cleared before the call, so the callback runs once and the next activation no longer
        // treats the chooser as picking.
        const auto give = std::exchange(picked, nullptr);
        hide();
        unload();
        give(fileList.path() / name);
        return;
    }
    // Whatever moved the shared folder since, OK reads from the folder the file list shows.
    if (!fileList.path().empty()) context_.session.programFolderPath = fileList.path().string();
    // The name is stored in the session, which the import reads.
    context_.session.chosenFileName = fileList.fileName();
    forms::BusyScope busy(ui());
    importChosenFile(context_, mode, context_.session.chosenFileName);
    hide();
    unload();
}

// A copy that fails keeps the chooser open, so another folder can be picked.
void SourceFileChooser::copyIntoShownFolder() {
    // Both names are looked up ignoring case, in the program folder and in the folder the file
    // list shows.
    const fs::path folder = fileList.path();
    try {
        platform::copyFileAtomically(platform::entryIgnoringCase(context_.session.folders.program, copyFile),
                                     platform::entryIgnoringCase(folder, copyFile));
    } catch (const std::system_error& e) {
        // The system's error text is shown on its own line after the \r.
        ui().msgBox(copyFile + " could not be copied to " + folder.string() + ".\r" + e.code().message(),
                    Buttons::OK, Icon::Exclamation, caption);
        return;
    }
    ui().msgBox(copyFile + " has been copied to " + folder.string() + ".");
    hide();
    unload();
}

void SourceFileChooser::onCancel() {
    // Cancel leaves the session with no chooser mode.
    context_.session.chooserMode = store::ChooserMode::None;
    hide();
    unload();
}

void chooseCopyFolder(shell::Context& context, const std::string& generatedFile) {
    auto& chooser = context.screens.get<SourceFileChooser>();
    chooser.load();
    chooser.copyFile = generatedFile;
    // Opened by no menu, the chooser has no mode: its OK never replaces the loan table.
    context.session.chooserMode = store::ChooserMode::None;
    chooser.showModal();
}

std::optional<fs::path> pickBackupFile(shell::Context& context, const std::string& caption) {
    auto& chooser = context.screens.get<SourceFileChooser>();
    chooser.load();
    std::optional<fs::path> file;
    // The callback fills `file` from onOk() before showModal() returns.
    chooser.picked = [&file](const fs::path& chosen) { file = chosen; };
    chooser.caption = caption;
    // Opened by no menu, the chooser has no mode: its OK never replaces the loan table.
    context.session.chooserMode = store::ChooserMode::None;
    chooser.showModal();
    // Empty when the chooser was cancelled or closed without choosing a file.
    return file;
}

void openChooser(shell::Context& context, store::ChooserMode mode) {
    auto& chooser = context.screens.get<SourceFileChooser>();
    chooser.load();
    // The mode goes both to the chooser, which decides onActivate's folder, and to the session.
    chooser.mode = mode;
    chooser.caption = chooserTitle(mode);
    context.session.chooserMode = mode;
    chooser.showModal();
}

}  // namespace tav::billing
