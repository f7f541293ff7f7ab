#pragma once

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
// kept diskette file in BACKUP (title "Restore Backup"); OK imports it through Rest_Back.
// openChooser sets its mode and the caption after load(); opened otherwise, it imports nothing.
//
// The drive list offers two drives: the diskette folder, shown as "a:", and the drive of the
// program folder, shown as "/", whose root is the root of the file system so that every folder
// can be reached from it; it opens on the program folder.
class frmBillDown : public forms::Form {
  public:
    explicit frmBillDown(shell::Context& context);

    static constexpr int kDisketteDrive = 0;
    static constexpr int kProgramDrive = 1;

    forms::Label lblFileName{*this, "lblFileName", "File Name"};
    forms::FileListBox fleListBox{*this, "fleListBox"};
    forms::TextBox txtFileName{*this, "txtFileName"};
    forms::Label lblFileType{*this, "lblFileType", "Files of Type"};
    forms::ComboBox cmbDirec{*this, "cmbDirec"};
    forms::DirListBox dirListBox{*this, "dirListBox"};
    forms::DriveListBox lstbxDrive{*this, "lstbxDrive"};
    forms::Button cmdOK{*this, "cmdOK", "&Ok"};
    forms::Button cmdCancel{*this, "cmdCancel", "C&ancel"};
    forms::Frame Frame1{*this, "Frame1", "File Status"};
    forms::Label lblFileSel{*this, "lblFileSel", "Selected for download is a text file."};

    // The drive list's index at load, to which it returns when a drive is not ready.
    int savedDriveIndex = -1;
    // What OK does with the chosen file; set by the opener with the caption.
    store::ChooserMode mode = store::ChooserMode::None;
    // Set by chooseCopyFolder: OK copies this file of the program folder into the folder shown.
    std::string copyFile;

    void lstbxDrive_Change();
    void dirListBox_Change();
    void cmbDirec_Click();
    void fleListBox_Click();
    void fleListBox_GotFocus();
    void fleListBox_DblClick();
    void fleListBox_KeyPress(int& KeyAscii);
    void fleListBox_PatternChange();
    void txtFileName_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void copyIntoShownFolder();
    std::string selectedPattern() const;
    void showDriveError(const std::exception& e);

    shell::Context& context_;
};

// Opens the chooser, titled as one opened by no menu, for the clerk to pick a folder: its OK
// copies the program folder's `strFile` there and says where it went; Cancel copies nothing.
void chooseCopyFolder(shell::Context& context, const std::string& strFile);

// Opens the chooser modally in `mode`, titled with the menu option's caption, and keeps the mode
// in the session for the screens that read it.
void openChooser(shell::Context& context, store::ChooserMode mode);

}  // namespace tav::billing
