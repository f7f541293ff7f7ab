/*
 * Folder list. setDrive fixes the root and its caption, and setPath checks that the target lies
 * under the root before listing it. list rebuilds the items along with entries_, a parallel vector
 * that holds each row's full path. Double click and Return go through openSelected, which relists
 * the current folder when opening fails.
 */
#include "forms/dir_list.h"

#include <algorithm>
#include <stdexcept>

#include "forms/drive_list.h"
#include "forms/keys.h"
#include "forms/list_select.h"
#include "text/strings.h"

namespace tav::forms {

namespace fs = std::filesystem;

namespace {

fs::path normal(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // Drops a trailing separator so comparisons match. For example, "/m/a/docs/" has an empty
    // filename and becomes "/m/a/docs", while a bare root keeps its separator.
    if (n.has_relative_path() && !n.has_filename()) n = n.parent_path();
    return n;
}

}  // namespace

DirListBox::DirListBox(Form& form, std::string name) : ListBox(form, std::move(name)) {
    DblClick = [this] { openSelected(); };
}

void DirListBox::setDrive(const fs::path& root, std::string rootCaption, const fs::path& folder) {
    root_ = normal(root);
    rootCaption_ = std::move(rootCaption);
    setPath(folder);
}

void DirListBox::setPath(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) throw DeviceUnavailable();
    fs::path target = normal(folder);
    fs::path inside = target.lexically_relative(root_);
    // An empty relative path, or one that starts with "..", lies outside the root. The root itself
    // yields ".", which passes.
    if (inside.empty() || *inside.begin() == "..")
        throw std::invalid_argument("Path not found: " + target.string());
    // This is taken before list() overwrites path_, so Change fires only for a real move.
    bool changed = target != path_;
    list(target);
    if (changed) raise(Change);
}

void DirListBox::refresh() {
    if (!path_.empty()) list(path_);
}

void DirListBox::list(const fs::path& folder) {
    std::vector<std::string> subfolders;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::error_code ec;
        std::string name = e.path().filename().string();
        if (!name.empty() && name[0] != '.' && e.is_directory(ec)) subfolders.push_back(name);
    }
    std::sort(subfolders.begin(), subfolders.end(), text::lessIgnoringCase);

    path_ = folder;
    // The root row comes first, then one row per path component, then the subfolders, so
    // entries_[i] pairs with items[i].
    entries_.assign(1, root_);
    clear();
    addItem(rootCaption_);
    for (const fs::path& part : folder.lexically_relative(root_)) {
        if (part == ".") continue;
        entries_.push_back(entries_.back() / part);
        addItem(part.string());
    }
    // The open folder is the last ancestor row. With root /r and folder /r/a/b, the rows are root,
    // a, b, so index 2 is selected.
    int open = static_cast<int>(entries_.size()) - 1;
    for (const std::string& name : subfolders) {
        entries_.push_back(folder / name);
        addItem(name);
    }
    selectQuietly(*this, open);
}

fs::path DirListBox::entryPath(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index] : fs::path();
}

bool DirListBox::openSelected() {
    fs::path target = entryPath(listIndex());
    if (target.empty()) return false;
    try {
        setPath(target);
        return true;
    } catch (const std::exception&) {
        try {
            refresh();
        } catch (const std::exception&) {
        }
        return false;
    }
}

void DirListBox::defaultKeyPress(int keyAscii) {
    if (keyAscii == key::Return) openSelected();
}

}  // namespace tav::forms
