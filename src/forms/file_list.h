#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace tav::forms {

// The files of one folder whose names match a pattern ("*.txt", several joined by ';'; '*'
// and '?' wild, letters matched without regard to case, as the diskette's file system does).
// Dot files are not listed. Names are sorted without
// regard to case; nothing is selected after a new listing.
class FileListBox : public ListBox {
  public:
    FileListBox(Form& form, std::string name);

    const std::filesystem::path& path() const { return path_; }
    // Lists `folder`; raises PathChange when it is not the folder listed before. Throws
    // std::filesystem::filesystem_error when the folder cannot be read.
    void setPath(const std::filesystem::path& folder);

    const std::string& pattern() const { return pattern_; }
    // Lists the folder again through `pattern`; raises PatternChange when it differs.
    void setPattern(std::string pattern);

    void refresh();
    // The selected file's name, without its folder; empty when none is selected.
    std::string fileName() const { return selectedText(); }

    std::function<void()> PathChange;
    std::function<void()> PatternChange;

    static bool matches(std::string_view name, std::string_view pattern);

  private:
    std::filesystem::path path_;
    std::string pattern_ = "*.*";
};

}  // namespace tav::forms
