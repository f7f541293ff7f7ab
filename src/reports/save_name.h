#pragma once

#include <string>

#include "forms/report.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::reports {

// A saved report says whose month it is: the diskette file's name (without ".txt") and the
// report's caption, in the program folder beside that month's files.
inline void suggestSaving(forms::ReportDocument& doc, const store::Session& s) {
    std::string stem = text::trim(s.diskFileName);
    if (text::length(stem) > 4 && text::equalIgnoringCase(text::right(stem, 4), ".txt"))
        stem = text::left(stem, text::length(stem) - 4);
    doc.saveFolder = s.folders.program.string();
    doc.saveName = stem.empty() ? doc.caption : stem + " " + doc.caption;
}

}  // namespace tav::reports
