/*
 * Checks that ScriptedUi keeps a copy of every report shown, expected or not, and that it fails on
 * an unexpected report, on a wrong caption and on a report never shown.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tav::testing {
namespace {

forms::ReportDocument report(const std::string& caption) {
    forms::ReportDocument doc;
    doc.caption = caption;
    doc.title = caption + " title";
    return doc;
}

TEST(ScriptedUiReports, KeepsWhatWasShownAndFailsOnWhatWasNotExpected) {
    ScriptedUi ui;
    ui.expectReport("Employee List");
    // Reports go through the forms::Ui base, the way the program calls them.
    forms::Ui& base = ui;
    base.showReport(report("Employee List"));
    ASSERT_EQ(ui.reports().size(), 1u);
    EXPECT_EQ(ui.reports()[0].title, "Employee List title");

    EXPECT_NONFATAL_FAILURE(base.showReport(report("Transmittal Report")), "unexpected report");
    ui.expectReport("Employee List");
    EXPECT_NONFATAL_FAILURE(base.showReport(report("Transmittal Report")), "caption of the report");
    ui.expectReport("Transmittal Report");
    EXPECT_NONFATAL_FAILURE(ui.verifyDone(), "report never shown: Transmittal Report");
    // The matched report, the unexpected one and the wrongly captioned one are all kept.
    EXPECT_EQ(ui.reports().size(), 3u);
}

}  // namespace
}  // namespace tav::testing
