/*
 * Works out where the program keeps its files and what to say when that fails. planFolders merges
 * the options, the settings file and the environment into a FolderPlan. decideFolders chooses
 * whether to ask before a missing program folder is made, and createFolders makes it. planRefusal
 * and folderRefusal turn a fault or error into a short "kortav:" line and a longer window text.
 */
#include "platform/folders.h"

#include <system_error>

#include "platform/folder_messages.h"
#include "platform/settings_file.h"
#include "platform/system_half.h"
#include "text/strings.h"

namespace tav::platform {

namespace fs = std::filesystem;

Folders defaultFolders() {
    Folders f;
    f.working = fs::current_path();
    f.program = f.working;
    f.diskette = f.program / "A";
    return f;
}

FolderPlan planFolders(const FolderOptions& options, const UserEnvironment& env, const fs::path& current) {
    FolderPlan plan;
    plan.settings = settingsFile(env);
    const SettingsRead read = readSettings(plan.settings, env.home);
    if (!read.error.empty()) {
        plan.error = read.error;
        // An error tied to a line is a wrong line; one with no line means the file could not be
        // read at all.
        plan.fault = read.line > 0 ? PlanFault::SettingsLine : PlanFault::SettingsUnreadable;
        return plan;
    }
    Folders& f = plan.folders;
    if (!options.program.empty()) {
        // Appending an absolute path replaces current, so an absolute option stands as given and a
        // relative one is taken from current, which stays the working folder.
        f.program = fs::absolute(current / options.program);
        f.working = current;
    } else {
        f.program = read.settings.programFolder.empty() ? userDataFolder(env) : read.settings.programFolder;
        // userData is set only when the settings name no program folder; the working folder then
        // follows the program folder.
        plan.userData = read.settings.programFolder.empty();
        plan.programFromSettings = !plan.userData;
        f.working = f.program;
    }
    if (!options.diskette.empty()) {
        f.diskette = fs::absolute(current / options.diskette);
    } else if (!read.settings.disketteFolder.empty()) {
        f.diskette = read.settings.disketteFolder;
    } else {
        // For example, program /home/u/data gives /home/u/data/A; it is marked default so that
        // createFolders may make it.
        f.diskette = f.program / "A";
        plan.defaultDiskette = true;
    }
    // A relative user-data folder counts as no home; the fault is set but the folders stay filled
    // in.
    if (plan.userData && !f.program.is_absolute()) {
        plan.error = "no home folder to keep the program's files in";
        plan.fault = PlanFault::NoHome;
    }
    return plan;
}

std::string createFolders(const FolderPlan& plan) {
    if (std::string error = createOwnerOnlyFolders(plan.folders.program); !error.empty()) return error;
    // The diskette folder is made only when it and the program folder are both defaults.
    if (plan.userData && plan.defaultDiskette) return createOwnerOnlyFolders(plan.folders.diskette);
    return {};
}

FolderDecision decideFolders(const FolderPlan& plan, bool createAllowed) {
    FolderDecision decision;
    decision.folder = plan.folders.program;
    // No question is asked after a failed plan, for the default user-data folder, or when making
    // is allowed.
    if (!plan.error.empty() || plan.userData || createAllowed) return decision;
    // Only a folder that is plainly not there is asked for; anything else in its way is for
    // createFolders to report.
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(decision.folder, ec);
    // A link standing there, an existing entry or an error of any other kind returns without
    // asking.
    if (st.type() != fs::file_type::not_found || ec != std::errc::no_such_file_or_directory) return decision;
    // Windows says "not found" for a path through a file too: the nearest level there must be a
    // folder.
    for (fs::path up = decision.folder.parent_path(); !up.empty(); up = up.parent_path()) {
        // Walks up to the nearest existing level; if that is not a folder (for example /f/sub with
        // /f a file), no question is asked and createFolders reports it.
        const fs::file_status level = fs::status(up, ec);
        if (level.type() != fs::file_type::not_found) {
            if (level.type() != fs::file_type::directory) return decision;
            break;
        }
        if (up == up.parent_path()) break;
    }
    const std::string folder = decision.folder.string();
    const std::string settings = plan.settings.string();
    decision.ask = true;
    decision.question = messages::missingFolderQuestion(folder, plan.programFromSettings, settings);
    decision.line = messages::missingFolderLine(folder, plan.programFromSettings, settings);
    return decision;
}

StartRefusal planRefusal(const FolderPlan& plan) {
    const std::string settings = plan.settings.string();
    switch (plan.fault) {
        case PlanFault::None:
            return {};
        case PlanFault::SettingsLine:
            return {"kortav: " + plan.error,
                    "KOR TAV cannot start: a line of its settings file is wrong.\n\n" + plan.error +
                        "\n\nCorrect or remove that line, then start KOR TAV again. The file may set "
                        "program-folder and diskette-folder, as \"key = value\"."};
        case PlanFault::SettingsUnreadable:
            return {"kortav: " + plan.error, "KOR TAV cannot start: it " + plan.error +
                                                 ".\n\nMake the file readable, or remove it, then start "
                                                 "KOR TAV again."};
        case PlanFault::NoHome:
            return {"kortav: " + plan.error,
                    "KOR TAV cannot start: there is no home folder to keep its "
                    "files in.\n\nName a program-folder in the settings file " +
                        settings + ", then start KOR TAV again."};
    }
    return {};
}

StartRefusal folderRefusal(const FolderPlan& plan, const std::string& error) {
    if (error.empty()) return {};
    std::string advice;
    if (plan.programFromSettings)
        advice = "The folder is program-folder in the settings file " + plan.settings.string() +
                 ": correct it there, then start KOR TAV again.";
    else if (plan.userData)
        advice = "Ask whoever looks after this computer to let you write there, then start KOR TAV again.";
    else
        advice = "Start KOR TAV with a --program-folder you can write in.";
    return {"kortav: cannot use the folder " + error,
            "KOR TAV cannot start: it cannot make or use the folder it keeps its files in.\n\n" + error +
                "\n\n" + advice};
}

StartRefusal makeFoldersWithoutAsking(const FolderPlan& plan, const FolderDecision& decision) {
    // A folder that would need asking is refused with its "kortav:" line and no window text.
    if (decision.ask) return {decision.line, ""};
    return folderRefusal(plan, createFolders(plan));
}

fs::path entryIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // An exact match wins; otherwise the first entry equal but for case, in directory order. With
    // neither, or with an unreadable folder, the exact path is returned even though it does not
    // exist.
    if (fs::exists(folder / name, ec)) return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (text::equalIgnoringCase(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

}  // namespace tav::platform
