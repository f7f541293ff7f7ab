/*
 * Builds one diskette generation from a job. It completes the file's name for the month, derives
 * the program-side name and the upper-case diskette name, and reads the control totals. It then
 * hands a DisketteJob to writeDisketteFile. Only a Written result is recorded in the change
 * history and copied onto the diskette. refusal and copyFailures turn the stored result into the
 * texts the clerk sees.
 */
#include "diskette/generate.h"

#include <exception>
#include <optional>
#include <system_error>

#include "diskette/generation_messages.h"
#include "text/strings.h"

namespace tav::diskette {

namespace fs = std::filesystem;

namespace {

// A folder named with a separator at its end ("C:\TAV\") is the same folder, which the standard
// library on Windows does not see.
fs::path withoutEndingSeparator(const fs::path& folder) {
    // "C:/TAV/" has an empty filename but a relative path, so its parent "C:/TAV" is compared
    // instead; a root such as "C:/" has no relative path and stays as it is.
    return !folder.has_filename() && folder.has_relative_path() ? folder.parent_path() : folder;
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    // With the error_code overload, a folder that is missing or cannot be checked compares as not
    // the same, so no exception escapes.
    std::error_code ec;
    return fs::equivalent(withoutEndingSeparator(a), withoutEndingSeparator(b), ec);
}

std::optional<fs::path> workCopyFolder(const GenerationJob& job) {
    // No work copy when no work folder is set, or when it names the program folder (which already
    // holds the file) or the diskette folder (which the diskette copy serves).
    if (job.workFolder.empty() || sameFolder(job.workFolder, job.folders.program) ||
        sameFolder(job.workFolder, job.folders.diskette))
        return std::nullopt;
    return job.workFolder;
}

}  // namespace

std::string Generation::refusal() const {
    switch (written.kind) {
        case DisketteResult::Kind::Written:
            return {};
        case DisketteResult::Kind::Refused:
            return written.message;
        case DisketteResult::Kind::Failed:
            break;
    }
    // Failed falls out of the switch so its bare message gets the error heading; a Refused message
    // is already the whole text.
    return messages::errorIn(written.message);
}

std::vector<std::string> Generation::copyFailures() const {
    std::vector<std::string> texts;
    for (const std::string& failure : written.copyFailures) texts.push_back(messages::errorIn(failure));
    return texts;
}

Generation generateDiskette(store::Database& db, const GenerationJob& job) {
    Generation g;
    g.diskFileName = completeDiskFileName(job.diskFileName, job.applicMonth, job.erName);
    g.fileName = disketteFileName(g.diskFileName);
    // Drops the last four characters, the extension disketteFileName ends with, and puts ".TXT"
    // on: "ACME0506.txt" becomes "ACME0506.TXT".
    g.disketteName = text::left(g.fileName, text::length(g.fileName) - 4) + ".TXT";
    try {
        // A failure to read the totals returns Failed before anything is written.
        g.totals = store::loanTotals(db);
    } catch (const std::exception& e) {
        g.written = {DisketteResult::Kind::Failed, 0, {}, {}, {}, e.what(), {}, {}};
        return g;
    }
    const DisketteJob write{job.erNum,           job.erName, job.applicMonth, g.fileName, job.folders.program,
                            workCopyFolder(job), true};
    g.written = writeDisketteFile(db, write);
    if (g.isWritten()) {
        try {
            // The file exists by now, so a failure to record it is reported among the copy
            // failures and the result stays Written.
            store::Transaction tx(db);
            store::recordChange(db, job.who, store::ChangeKind::Generated, {},
                                store::fileWritten(g.fileName, g.totals));
            tx.commit();
        } catch (const std::exception& e) {
            g.written.copyFailures.push_back(messages::kHistoryNotRecorded + std::string(e.what()));
        }
    }
    if (g.isWritten()) g.floppy = copyOntoDiskette(job.folders, g.disketteName);
    return g;
}

}  // namespace tav::diskette
