/*
 * Exports a three-page listing with exportReportPdf and then looks at what the export left on
 * disk. One test stops the export through its progress callback at different points. It checks
 * that no PDF and no stray file remain, and that an old file at the name keeps its contents. The
 * other test exports over nothing, a file, a symlink and a dangling symlink under different
 * umasks. It checks that the result is a regular 0600 file and that a link's target is untouched.
 * Helpers read and write whole files, read permission bits and list the other names in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "qt/pdf_text.h"
#include "qt/report_painter.h"

namespace tav::qt {
namespace {

namespace fs = std::filesystem;

// Enough rows for three pages, so an export can be stopped half-way.
forms::ReportDocument listing() {
    forms::ReportDocument doc;
    doc.caption = "Employee List";
    doc.detail.height = 276;
    doc.detail.add(forms::ReportItem::field("name", {75, 0, 3000, 276}));
    doc.data = forms::ReportData({"name"});
    // 150 rows of 276 twips each; the cancel test reads the page count from the progress
    // callback's total.
    for (int i = 1; i <= 150; ++i) doc.data.addRow({"MEMBER" + std::to_string(i)});
    return doc;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// lstat, not stat, reads a symlink's own mode rather than its target's; masking keeps only the
// permission bits, so 0100600 gives 0600.
unsigned modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Names in the folder other than `keep`: what an export left behind.
std::vector<std::string> othersIn(const fs::path& folder, const std::vector<std::string>& keep) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) others.push_back(name);
    }
    return others;
}

TEST(ReportExport, ACancelledExportLeavesNoFileAndTheOldOneAsItWas) {
    struct Case {
        const char* what;
        bool oldFile;
        int stopAfter;  // pages painted when Cancel is pressed
    };
    const Case cases[] = {{"before the first page, no old file", false, 0},
                          {"half-way, no old file", false, 2},
                          {"half-way, over an old file", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path folder = dir.path().toStdString();
        const fs::path pdf = folder / "listing.pdf";
        if (c.oldFile) put(pdf, "the old export");
        int lastTotal = 0;
        bool complete =
            exportReportPdf(listing(), QString::fromStdString(pdf.string()), [&](int painted, int total) {
                lastTotal = total;
                // The callback returns false as soon as `painted` reaches stopAfter, so 0 refuses
                // at the first call and 2 stops the export partway through three pages.
                return painted < c.stopAfter;
            });
        EXPECT_FALSE(complete);
        EXPECT_EQ(lastTotal, 3) << "the page count is told with the progress";
        if (c.oldFile)
            EXPECT_EQ(contents(pdf), "the old export");
        else
            EXPECT_FALSE(fs::exists(pdf));
        EXPECT_EQ(othersIn(folder, {"listing.pdf"}), std::vector<std::string>{})
            << "a temporary file is left";
    }
}

// Whatever stood at the name and whatever the umask, the PDF is a plain file only its owner reads,
// and a link standing at the name is replaced, its target untouched.
TEST(ReportExport, ThePdfIsOwnerOnlyAndAPlantedLinkIsReplacedNotWrittenThrough) {
    struct Case {
        const char* what;
        mode_t umask;
        // What stands at the PDF's name before the export.
        enum { Nothing, File, Link, DanglingLink } standing;
        unsigned oldMode;
    };
    const Case cases[] = {{"a new file under umask 000", 0, Case::Nothing, 0},
                          {"a new file under umask 077", 077, Case::Nothing, 0},
                          {"an old 0644 export", 022, Case::File, 0644},
                          {"a link to a 0666 file outside", 0, Case::Link, 0666},
                          {"a link to nothing", 022, Case::DanglingLink, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The PDF goes into its own subfolder, so othersIn sees only what the export left; the
        // link's target sits outside it.
        const fs::path folder = fs::path(dir.path().toStdString()) / "program";
        const fs::path outside = fs::path(dir.path().toStdString()) / "outside.txt";
        fs::create_directory(folder);
        const fs::path pdf = folder / "link.pdf";
        if (c.standing == Case::File) {
            put(pdf, "old");
            fs::permissions(pdf, static_cast<fs::perms>(c.oldMode));
        }
        if (c.standing == Case::Link) {
            put(outside, "not a report");
            // This file's mode is read again afterwards, to show that the export changed nothing
            // through the link.
            fs::permissions(outside, static_cast<fs::perms>(c.oldMode));
        }
        if (c.standing == Case::Link || c.standing == Case::DanglingLink) fs::create_symlink(outside, pdf);

        // umask is process-wide, so it is restored right after the export; 000 and 077 show that
        // the PDF's mode does not follow the umask.
        const mode_t old = ::umask(c.umask);
        bool complete = exportReportPdf(listing(), QString::fromStdString(pdf.string()));
        ::umask(old);

        EXPECT_TRUE(complete);
        EXPECT_FALSE(fs::is_symlink(pdf));
        // 0600 in every case, including umask 000 and an old 0644 file at the name.
        EXPECT_EQ(modeOf(pdf), 0600u);
        EXPECT_EQ(contents(pdf).substr(0, 5), "%PDF-");
        if (c.standing == Case::Link) {
            EXPECT_EQ(contents(outside), "not a report");
            EXPECT_EQ(modeOf(outside), c.oldMode);
        } else {
            // For the dangling link and the cases without a link, writing the PDF must not create
            // the file the link named.
            EXPECT_FALSE(fs::exists(outside)) << "the link's target was created";
        }
        EXPECT_EQ(othersIn(folder, {"link.pdf"}), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tav::qt
