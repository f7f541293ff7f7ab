#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace tav::forms {

// The drive is not there: a diskette folder that does not exist stands for an empty drive.
class DeviceUnavailable : public std::runtime_error {
  public:
    DeviceUnavailable() : std::runtime_error("Device unavailable") {}
};

// A list of drives. A drive is a caption ("a:") and the folder that is its root. A new
// selection, by key, click or code, raises Change; screens handle Change, not Click, which the
// list keeps for itself.
class DriveListBox : public ListBox {
  public:
    struct Drive {
        std::string caption;
        std::filesystem::path root;
        std::filesystem::path start;  // the folder the drive opens on
    };

    DriveListBox(Form& form, std::string name);

    // Fills the list and selects `index` without raising Change.
    void setDrives(std::vector<Drive> drives, int index);
    const std::vector<Drive>& drives() const { return drives_; }
    // The selected drive; nullptr when none is.
    const Drive* drive() const;

    // Selects the drive from code. Throws DeviceUnavailable, leaving the selection, when its
    // root folder is missing.
    void setDrive(int index);

    // True when the drive's root folder exists.
    static bool isReady(const Drive& drive);

  private:
    std::vector<Drive> drives_;
};

}  // namespace tav::forms
