#pragma once

#include <string>

#include "shell/context.h"
#include "store/session.h"

namespace tav::billing {

// True when `number` equals, exactly, the first ten characters of the first line of empdet.txt
// in the program folder. An empty empdet.txt registers nobody. Throws std::system_error when
// the file cannot be read.
bool isRegisteredEmployer(const store::Session& session, const std::string& number);

// The chooser's OK: imports `fileName` from the chosen folder (session.programFolderPath, made into
// folderPath) in `mode`, and shows the outcome. Nothing at all in mode None.
void importChosenFile(shell::Context& context, store::ChooserMode mode, const std::string& fileName);

// The chooser's title, and the first words of the " Done." message, for each mode.
std::string chooserTitle(store::ChooserMode mode);

}  // namespace tav::billing
