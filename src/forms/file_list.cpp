/*
 * Lists a folder's regular files through a case-insensitive wildcard pattern. setPath and
 * setPattern both go through refresh, which reads the folder, keeps names that match any
 * ';'-separated pattern and replaces the items. If reading fails, setPath restores the previous
 * folder and rethrows.
 */
#include "forms/file_list.h"

#include <algorithm>
#include <vector>

#include "text/strings.h"

namespace tav::forms {

namespace fs = std::filesystem;

namespace {

// Upper-cases ASCII only; other bytes compare as they are.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Iterative wildcard match with one back-track point, so a long name cannot blow up.
bool wildMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || folded(pattern[p]) == folded(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch after a '*', the star absorbs one more name character and matching
            // resumes after it. For "a*c" against "abxc", the star takes b, then x, before c
            // matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

FileListBox::FileListBox(Form& form, std::string name) : ListBox(form, std::move(name)) {}

bool FileListBox::matches(std::string_view name, std::string_view pattern) {
    for (const std::string& one : text::split(pattern, ';')) {
        std::string p = text::trim(one);
        // "*.*" is every file, with or without an extension.
        if (p.empty() || p == "*.*" || wildMatch(name, p)) return true;
    }
    return false;
}

void FileListBox::setPath(const fs::path& folder) {
    fs::path previous = path_;
    path_ = folder;
    try {
        refresh();
    } catch (...) {
        path_ = previous;
        throw;
    }
    // The folder is compared with the previous one, so relisting the same folder raises no
    // PathChange.
    if (path_ != previous && PathChange) PathChange();
}

void FileListBox::setPattern(std::string pattern) {
    if (pattern == pattern_) return;
    pattern_ = std::move(pattern);
    // With no folder set yet, the pattern is only stored, though PatternChange still runs.
    if (!path_.empty()) refresh();
    if (PatternChange) PatternChange();
}

void FileListBox::refresh() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(path_)) {
        std::error_code ec;
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.' || !e.is_regular_file(ec) || !matches(name, pattern_)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              text::lessIgnoringCase);
    clear();
    for (std::string& name : names) addItem(std::move(name));
}

}  // namespace tav::forms
