/*
 * Puts the question only when the decision asks for it; any answer other than Yes returns the
 * folder-not-made line alone, otherwise whatever createFolders reports becomes the refusal.
 */
#include "app/start_folders.h"

#include "platform/folder_messages.h"

namespace tav::app {

platform::StartRefusal makeFoldersAsking(forms::Ui& ui, const platform::FolderPlan& plan,
                                         const platform::FolderDecision& decision) {
    if (decision.ask && ui.msgBox(decision.question, forms::Buttons::YesNoDefaultNo, forms::Icon::Question) !=
                            forms::Answer::Yes)
        return {platform::messages::folderNotMadeLine(decision.folder.string()), ""};
    return platform::folderRefusal(plan, platform::createFolders(plan));
}

}  // namespace tav::app
