#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace tav::forms {

// The folders of one drive: the open folder's ancestors from the drive's root, the open folder
// (selected), then its subfolders. Arrow keys move the selection (raising Click); Enter or a
// double click opens the selected folder. Opening a folder raises Change. The list keeps
// DblClick for itself.
class DirListBox : public ListBox {
  public:
    DirListBox(Form& form, std::string name);

    // Moves to the drive whose root is `root`, shown as `rootCaption`, and opens `folder` there.
    void setDrive(const std::filesystem::path& root, std::string rootCaption,
                  const std::filesystem::path& folder);
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& path() const { return path_; }

    // Opens `folder` and raises Change when it is not the one open before. Throws
    // DeviceUnavailable when the drive's root is missing, std::invalid_argument for a folder
    // outside the drive, std::filesystem::filesystem_error when the folder cannot be read.
    void setPath(const std::filesystem::path& folder);
    // Lists the open folder again, as it now is on disk.
    void refresh();

    std::filesystem::path entryPath(int index) const;
    // Opens the selected folder; false when it can no longer be read (the list is refreshed).
    bool openSelected();

    void defaultKeyPress(int keyAscii) override;

  private:
    void list(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::string rootCaption_;
    std::filesystem::path path_;
    std::vector<std::filesystem::path> entries_;
};

}  // namespace tav::forms
