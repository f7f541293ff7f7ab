#pragma once

#include <string>

#include "app/context.h"
#include "store/session.h"

namespace tav::billing {

// True when `number` equals, exactly, the first ten characters of the first line of empdet.txt
// in the program folder. An empty empdet.txt registers nobody. Throws std::runtime_error when
// the file cannot be read.
bool IsRegisteredER(const store::Session& session, const std::string& number);

// Replaces the loan table with the detail lines of session.strDirPath + session.strFileName,
// after SetDirPath. `title` is the chooser's title: "Copy Billing Records" checks the header's
// employer first; any other title restores a backup. The replacement runs in one transaction,
// so on any failure the table is left exactly as it was. Every outcome is reported through
// context.ui; nothing is thrown.
void Rest_Back(app::Context& context, const std::string& title);

}  // namespace tav::billing
