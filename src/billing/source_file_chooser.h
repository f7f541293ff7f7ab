#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/dir_list.h"
#include "forms/drive_list.h"
#include "forms/file_list.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "platform/folders.h"
#include "shell/context.h"
#include "store/session.h"

namespace tav::billing {

// The source file chooser: the billing file on the diskette (title "Copy Billing Records") or a
// kept diskette file in BACKUP (title "Restore Backup"); OK imports it through importChosenFile.
// openChooser sets its mode and the caption after load(); opened otherwise, it imports nothing.
//
// The drive list offers two drives: the diskette folder, shown as "a:", and the drive of the
// program folder, shown as "/", whose root is the root of the file system so that every folder
// can be reached from it; it opens on the program folder.
class SourceFileChooser : public forms::Form {
  public:
    explicit SourceFileChooser(shell::Context& context);

    static constexpr int kDisketteDrive = 0;
    static constexpr int kProgramDrive = 1;

    forms::Label fileNameLabel{*this, "fileNameLabel", "File Name"};
    forms::FileListBox fileList{*this, "fileList"};
    forms::TextBox fileNameField{*this, "fileNameField"};
    forms::Label fileTypeLabel{*this, "fileTypeLabel", "Files of Type"};
    forms::ComboBox fileTypeList{*this, "fileTypeList"};
    forms::DirListBox folderList{*this, "folderList"};
    forms::DriveListBox driveList{*this, "driveList"};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button cancelButton{*this, "cancelButton", "C&ancel"};
    forms::Frame statusFrame{*this, "statusFrame", "File Status"};
    forms::Label fileStatusLabel{*this, "fileStatusLabel", "Selected for download is a text file."};

    // The drive list's index at load, to which it returns when a drive is not ready.
    int savedDriveIndex = -1;
    // What OK does with the chosen file; set by the opener with the caption.
    store::ChooserMode mode = store::ChooserMode::None;
    // Set by chooseCopyFolder: OK copies this file of the program folder into the folder shown.
    std::string copyFile;
    // Set by pickBackupFile: OK hands it the chosen file and does nothing else.
    std::function<void(const std::filesystem::path&)> picked;

    void onDriveChange();
    void onFolderChange();
    void onFileTypeClick();
    void onFileClick();
    void onFileListFocus();
    void onFileDoubleClick();
    void onFileListKey(int& KeyAscii);
    void onFilePatternChange();
    void onFileNameChange();
    void onOk();
    void onCancel();

  protected:
    void onLoad() override;
    void onActivate() override;

  private:
    void copyIntoShownFolder();
    std::string selectedPattern() const;
    void showDriveError(const std::exception& e);

    shell::Context& context_;
};

// Opens the chooser, titled as one opened by no menu, for the clerk to pick a folder: its OK
// copies the program folder's `generatedFile` there and says where it went; Cancel copies nothing.
void chooseCopyFolder(shell::Context& context, const std::string& generatedFile);

// Opens the chooser on BACKUP, titled `caption`, for the clerk to pick a file to read: its OK gives
// the file's path, Cancel nothing. Nothing is imported, copied or changed.
std::optional<std::filesystem::path> pickBackupFile(shell::Context& context, const std::string& caption);

// Opens the chooser modally in `mode`, titled with the menu option's caption, and keeps the mode
// in the session for the screens that read it.
void openChooser(shell::Context& context, store::ChooserMode mode);

}  // namespace tav::billing
