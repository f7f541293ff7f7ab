/*
 * Drive list in which every selection raises Change. Click is wired to Change, setDrives picks its
 * initial row without events, and setDrive refuses a drive whose root is not a directory.
 */
#include "forms/drive_list.h"

#include "forms/list_select.h"

namespace tav::forms {

DriveListBox::DriveListBox(Form& form, std::string name) : ListBox(form, std::move(name)) {
    Click = [this] { raise(Change); };
}

void DriveListBox::setDrives(std::vector<Drive> drives, int index) {
    drives_ = std::move(drives);
    clear();
    for (const Drive& d : drives_) addItem(d.caption);
    selectQuietly(*this, index);
}

const DriveListBox::Drive* DriveListBox::drive() const {
    int i = listIndex();
    return i >= 0 && i < static_cast<int>(drives_.size()) ? &drives_[i] : nullptr;
}

void DriveListBox::setDrive(int index) {
    // Out-of-range indexes skip the readiness check, and setListIndex turns them into no
    // selection.
    if (index >= 0 && index < static_cast<int>(drives_.size()) && !isReady(drives_[index]))
        throw DeviceUnavailable();
    setListIndex(index);
}

bool DriveListBox::isReady(const Drive& drive) {
    std::error_code ec;
    return std::filesystem::is_directory(drive.root, ec);
}

}  // namespace tav::forms
