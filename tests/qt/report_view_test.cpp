/*
 * Opens the paged preview widget on a 100-row employee listing and checks its page count, paging
 * by keyboard and zoom.
 */
#include "qt/report_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <string>

#include "reports/employee_list.h"

namespace tav::qt {
namespace {

// 100 rows of the listing: three pages.
forms::ReportDocument listing() {
    reports::EmployeeListing rows;
    rows.rows = forms::ReportData(
        {"krno", "empeename", "loantype", "dategranted", "lnamt", "penamt", "pdamt", "remarks"});
    for (int i = 1; i <= 100; ++i)
        rows.rows.addRow({"12-3456789-7", "MEMBER" + std::to_string(i) + ", GIVEN M.", "S", "01/15/05",
                          "1,000.00", "0.00", "10.00", ""});
    return reports::employeeListReport("ACME", std::move(rows));
}

// Counts the white pixels of the paper in a row of the view.
int whiteIn(const QImage& image, int y) {
    int white = 0;
    // Only pixels exactly equal to Qt::white count; tinted or blended pixels do not.
    for (int x = 0; x < image.width(); ++x) white += image.pixelColor(x, y) == Qt::white;
    return white;
}

TEST(ReportView, OpensOnPageOneAndMovesByPageWithTheKeyboard) {
    forms::ReportDocument doc = listing();
    ReportPagesView view(doc);
    view.resize(600, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.fitWidth();
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPage(), 1);
    // A 600-pixel-wide view fitted to width should show paper across most of row 100, so more than
    // 400 white pixels there.
    EXPECT_GT(whiteIn(view.viewport()->grab().toImage(), 100), 400) << "the first page fills the width";

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Each step starts from the page the previous one left. PageDown on the last page stays on 3.
    const Step steps[] = {{Qt::Key_End, Qt::ControlModifier, 3},
                          {Qt::Key_PageUp, Qt::NoModifier, 2},
                          {Qt::Key_PageDown, Qt::NoModifier, 3},
                          {Qt::Key_PageDown, Qt::NoModifier, 3},
                          {Qt::Key_Home, Qt::ControlModifier, 1}};
    for (const Step& s : steps) {
        QTest::keyClick(&view, s.key, s.modifiers);
        EXPECT_EQ(view.currentPage(), s.page) << "after key " << s.key;
    }

    double width = view.zoom();
    // Doubling the fitted zoom must set exactly that factor and leave page 1 current.
    view.setZoom(width * 2);
    EXPECT_EQ(view.currentPage(), 1) << "zooming keeps the page";
    EXPECT_DOUBLE_EQ(view.zoom(), width * 2);
}

}  // namespace
}  // namespace tav::qt
