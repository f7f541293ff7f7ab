/*
 * Tests ReportLayout, which splits a ReportDocument's rows into pages and places each band's items
 * in twips, offset by the paper's margins. listing builds a document with one field per row and
 * every kind of band, and topsOf and rowTexts read a laid-out page back. The tests cover page
 * breaks and positions, Page n of m numbering, field masks and refusing a field that has no value.
 */
#include "forms/report.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/report_layout.h"

namespace tav::forms {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

// A paper of 1000 twips between the margins: report header 100, page header 50, rows of 100,
// page footer 50; so page 1 holds 8 rows and every later page 9.
PageSetup smallPaper() { return {6000, 1200, 100, 100, 100, 100}; }

ReportDocument listing(std::size_t rows, int reportHeader = 100, int reportFooter = 200) {
    ReportDocument doc;
    doc.caption = "Listing";
    doc.reportHeader.height = reportHeader;
    doc.reportHeader.add(ReportItem::label("REPORT HEADER", {0, 0, 3000, 100}));
    doc.pageHeader.height = 50;
    doc.pageHeader.add(ReportItem::label("PAGE HEADER", {0, 0, 3000, 50}));
    doc.detail.height = 100;
    doc.detail.add(ReportItem::field("n", {10, 5, 1000, 90}));
    doc.pageFooter.height = 50;
    doc.pageFooter.add(ReportItem::pageNumber({0, 0, 3000, 50}));
    doc.reportFooter.height = reportFooter;
    doc.reportFooter.add(ReportItem::label("TOTAL", {0, 0, 1000, 100}));
    doc.data = ReportData({"n"});
    for (std::size_t i = 1; i <= rows; ++i) doc.data.addRow({"R" + std::to_string(i)});
    return doc;
}

// Tops of the placed items showing `text`, in painting order.
std::vector<int> topsOf(const ReportPage& page, const std::string& text) {
    std::vector<int> tops;
    for (const PlacedItem& p : page.items)
        if (p.text == text) tops.push_back(p.rect.top);
    return tops;
}

std::vector<std::string> rowTexts(const ReportPage& page) {
    std::vector<std::string> texts;
    for (const PlacedItem& p : page.items)
        if (p.item->kind == ReportItemKind::Field) texts.push_back(p.text);
    return texts;
}

// Half-open ranges of zero-based rows, first to end, one per page.
struct PaginationCase {
    const char* name;
    std::size_t rows;
    int reportHeader;
    int reportFooter;
    std::vector<Range> pages;  // the rows of each page
};

// The body is 1000 high. Page 1 keeps 800 for rows after the report header 100, page header 50 and
// page footer 50, so 8 rows fit, and later pages keep 900, so 9 fit. The report footer 200 follows
// the last row only if it fits above the page footer: 6 rows end at 750 and 750+200 reaches the
// limit of 950, while 7 rows end at 850 and push the footer onto a page with no rows.
TEST(ReportLayout, SplitsRowsIntoPagesWithHeadersFootersAndPageNumbers) {
    const PaginationCase cases[] = {
        {"no rows", 0, 100, 200, {{0, 0}}},
        {"footer fits exactly under the rows", 6, 100, 200, {{0, 6}}},
        {"footer one row too tall moves on", 7, 100, 200, {{0, 7}, {7, 7}}},
        {"rows fill page 1 exactly", 8, 100, 200, {{0, 8}, {8, 8}}},
        {"one row more than page 1 holds", 9, 100, 200, {{0, 8}, {8, 9}}},
        {"rows fill page 2 exactly", 17, 100, 200, {{0, 8}, {8, 17}, {17, 17}}},
        {"three pages of rows", 18, 100, 200, {{0, 8}, {8, 17}, {17, 18}}},
        {"empty footer still fits on a full page", 8, 100, 0, {{0, 8}}},
        {"report header fills page 1", 2, 900, 0, {{0, 0}, {0, 2}}},
        {"footer taller than a page", 0, 100, 1500, {{0, 0}, {0, 0}}},
    };
    const PageSetup paper = smallPaper();
    for (const PaginationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument doc = listing(c.rows, c.reportHeader, c.reportFooter);
        ReportLayout layout(doc, paper);
        const int count = static_cast<int>(c.pages.size());
        ASSERT_EQ(layout.pageCount(), count);
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            auto [first, end] = c.pages[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(layout.rowsOn(n), Range(first, end));
            ReportPage page = layout.page(n);
            EXPECT_EQ(page.number, n);

            // Report header on page 1 only, above the page header that opens every page.
            int y = paper.topMargin;
            EXPECT_EQ(topsOf(page, "REPORT HEADER"), n == 1 ? std::vector<int>{y} : std::vector<int>{});
            if (n == 1) y += c.reportHeader;
            EXPECT_EQ(topsOf(page, "PAGE HEADER"), std::vector<int>{y});
            y += 50;

            std::vector<std::string> rows;
            for (std::size_t r = first; r < end; ++r) {
                rows.push_back("R" + std::to_string(r + 1));
                // Each row's field starts 5 twips into its band, the top of its rect.
                EXPECT_EQ(topsOf(page, rows.back()), std::vector<int>{y + 5});
                y += 100;
            }
            EXPECT_EQ(rowTexts(page), rows);

            EXPECT_EQ(topsOf(page, "TOTAL"), n == count ? std::vector<int>{y} : std::vector<int>{});
            std::string number = "Page " + std::to_string(n) + " of " + std::to_string(count);
            // The page number sits at the paper's 1200 less the bottom margin 100 and the page
            // footer 50, so at 1050 on every page.
            EXPECT_EQ(topsOf(page, number), std::vector<int>{1200 - 100 - 50});
        }
    }
}

// The 720 margins leave 14400 of the 15840-twip Letter page. Page 1 then has 14400-1095-699=12606,
// room for 45 rows of 276, and later pages have 13701, room for 49. The last page starts at
// 45+2039*49=99956 and holds the last 44 rows and the footer.
TEST(ReportLayout, AnyPageOfALongListingIsLaidOutOnItsOwn) {
    // Letter with half-inch margins and the listing's bands: 45 rows on page 1, 49 on the others.
    ReportDocument doc = listing(100000, 1095, 1020);
    doc.pageHeader.height = 699;
    doc.detail.height = 276;
    doc.pageFooter.height = 0;
    ReportLayout layout(doc);
    EXPECT_EQ(layout.rowsOn(1), Range(0, 45));
    EXPECT_EQ(layout.rowsOn(2), Range(45, 94));
    int last = layout.pageCount();
    EXPECT_EQ(last, 2041);  // 1 + 2040 pages of at most 49 for the other 99,955 rows
    EXPECT_EQ(layout.rowsOn(last), Range(99956, 100000));
    ReportPage page = layout.page(last);
    EXPECT_EQ(page.endRow, 100000u);
    EXPECT_EQ(rowTexts(page).back(), "R100000");
    EXPECT_EQ(topsOf(page, "Page " + std::to_string(last) + " of " + std::to_string(last)).size(), 1u);
    // Asking for a page past the last throws rather than laying out an empty one.
    EXPECT_THROW(layout.page(last + 1), std::out_of_range);
}

// The mask 00-0000000-0 puts ten digits in 2-7-1 groups. #,##0.00 shows 1234.5 as 1,234.50 and
// -0.004 as 0.00, and leaves H as it is and an empty value empty. Items come in the order they
// were added, not by position, and the line and check box carry no text.
TEST(ReportLayout, FieldsShowTheirValuesThroughTheirMasks) {
    ReportDocument doc;
    doc.title = "ACME\rLISTING";
    doc.reportHeader.height = 1095;
    doc.reportHeader.add(ReportItem::title({20, 45, 9765, 1050}));
    doc.detail.height = 276;
    doc.detail.add(ReportItem::field("krno", {75, 0, 1250, 276}, "00-0000000-0"));
    doc.detail.add(ReportItem::field("amount", {6324, 0, 795, 276}, "#,##0.00", Align::Right));
    doc.detail.add(ReportItem::field("remarks", {8667, 0, 363, 276}, "#,##0.00"));
    doc.detail.add(ReportItem::field("name", {1365, 0, 2253, 276}));
    doc.reportFooter.height = 1020;
    doc.reportFooter.add(ReportItem::field("count", {3285, 0, 1152, 276}));
    doc.reportFooter.add(ReportItem::field("total", {7605, 0, 1155, 276}, "#,##0.00"));
    doc.reportFooter.add(ReportItem::line(0, 500, 9000, 500));
    doc.reportFooter.add(ReportItem::checkBox({576, 600, 288, 288}));
    doc.values = {{"count", "2"}, {"total", "305"}};
    doc.data = ReportData({"name", "krno", "amount", "remarks"});
    doc.data.addRow({"SURNAME, GIVEN M.", "1234567897", "1234.5", "H"});
    doc.data.addRow({"SURNAME, GIVEN .", "0000000000", "-0.004", ""});

    ReportLayout layout(doc);
    ReportPage page = layout.page(1);
    std::vector<std::string> texts;
    for (const PlacedItem& p : page.items) texts.push_back(p.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ACME\rLISTING", "12-3456789-7", "1,234.50", "H",
                                               "SURNAME, GIVEN M.", "00-0000000-0", "0.00", "",
                                               "SURNAME, GIVEN .", "2", "305.00", "", ""}));

    // Each band below the one before it, every item moved by the margins.
    const int margin = 720;
    EXPECT_EQ(page.items[0].rect, (TwipsRect{margin + 20, margin + 45, 9765, 1050}));
    // Index 5 is the second row's first field, one detail band lower; the line from (0,500) to
    // (9000,500) becomes a rect 0 high.
    EXPECT_EQ(page.items[5].rect, (TwipsRect{margin + 75, margin + 1095 + 276, 1250, 276}));
    EXPECT_EQ(page.items[11].rect, (TwipsRect{margin, margin + 1095 + 2 * 276 + 500, 9000, 0}));
    EXPECT_EQ(page.items[12].rect, (TwipsRect{margin + 576, margin + 1095 + 2 * 276 + 600, 288, 288}));
    EXPECT_EQ(page.items[6].item->alignment, Align::Right);
    // The widest band of the listings fits between the margins of Letter paper.
    EXPECT_GE(PageSetup::letter().bodyWidth(), 9785);
}

// At construction a field must find its name among the data columns or the document's values, and
// an empty value is enough. A row with the wrong count of values is refused and not added.
TEST(ReportLayout, AFieldWithNothingToShowIsRefused) {
    ReportDocument inDetail = listing(1);
    inDetail.detail.add(ReportItem::field("missing", {0, 0, 100, 100}));
    EXPECT_THROW(ReportLayout{inDetail}, std::invalid_argument);

    ReportDocument inFooter = listing(1);
    inFooter.reportFooter.add(ReportItem::field("total", {0, 0, 100, 100}));
    EXPECT_THROW(ReportLayout{inFooter}, std::invalid_argument);
    inFooter.values["total"] = "";
    EXPECT_NO_THROW(ReportLayout{inFooter});

    ReportData data({"a", "b"});
    EXPECT_THROW(data.addRow({"only one"}), std::invalid_argument);
    data.addRow({"1", "2"});
    EXPECT_EQ(data.rowCount(), 1u);
    EXPECT_EQ(data.value(0, "b"), "2");
}

}  // namespace
}  // namespace tav::forms
