#pragma once

#include "forms/ui.h"
#include "platform/folders.h"

namespace tav::app {

// Makes the planned folders before the login window opens. A program folder the user named that
// is not there is made only after the window's question, naming it, is answered Yes (No, the
// default, ends the program with nothing made). Returns what stops the start, empty to go on:
// after No only the line for standard error, since the question said it all; when a folder
// cannot be made, also the message for a box.
platform::StartRefusal makeFoldersAsking(forms::Ui& ui, const platform::FolderPlan& plan,
                                         const platform::FolderDecision& decision);

}  // namespace tav::app
