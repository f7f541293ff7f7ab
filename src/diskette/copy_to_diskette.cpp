/*
 * Copies a generated file from the program folder onto the folder standing for the diskette.
 * copyOntoDiskette does the copy and returns in words why it failed, showing nothing;
 * copyToDiskette shows that failure to the clerk and, for a missing diskette or program folder,
 * opens the folder chooser as a way out.
 */
#include "diskette/copy_to_diskette.h"

#include <system_error>

#include "billing/chooser_messages.h"
#include "billing/source_file_chooser.h"
#include "diskette/generation_messages.h"
#include "forms/ui.h"
#include "platform/atomic_file.h"
#include "store/session.h"

namespace tav::diskette {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

DisketteCopy copyOntoDiskette(const platform::Folders& folders, const std::string& generatedFile) {
    DisketteCopy result;
    std::error_code ec;
    // The diskette is checked first; a folder whose status cannot be read counts as missing.
    if (!fs::is_directory(folders.diskette, ec)) {
        result.failure = DisketteCopy::Failure::NotReady;
        result.reason = billing::messages::kNotReady;
    } else if (!fs::is_directory(folders.program, ec)) {
        result.failure = DisketteCopy::Failure::PathNotFound;
        result.reason = messages::programFolderNotFound(folders.program);
    } else {
        try {
            // The diskette never holds half a file.
            const fs::path target = platform::entryIgnoringCase(folders.diskette, generatedFile);
            platform::copyFileAtomically(platform::entryIgnoringCase(folders.program, generatedFile), target);
            result.destination = target;
        } catch (const std::system_error& e) {
            result.failure = DisketteCopy::Failure::Other;
            result.error = e.code().value();
            result.errorText = e.code().message();
            result.reason = messages::copyErrorTitle(result.error) + ": " + result.errorText;
        }
    }
    return result;
}

void copyToDiskette(shell::Context& context, const std::string& generatedFile) {
    const DisketteCopy copy = copyOntoDiskette(context.session.folders, generatedFile);
    switch (copy.failure) {
        case DisketteCopy::Failure::None:
            return;
        case DisketteCopy::Failure::NotReady:
            // After the message box, the break falls through to the chooser below.
            context.ui.msgBox(billing::messages::kNotReady, Buttons::OK, Icon::Critical, "Error");
            break;
        case DisketteCopy::Failure::PathNotFound:
            // A missing program folder shows no box of its own and opens the chooser.
            break;
        case DisketteCopy::Failure::Other:
            context.ui.msgBox(messages::copyErrorTitle(copy.error), Buttons::OK, Icon::Exclamation,
                              copy.errorText);
            // Any other copy error is shown and ends here, without the chooser.
            return;
    }
    billing::chooseCopyFolder(context, generatedFile);
}

}  // namespace tav::diskette
