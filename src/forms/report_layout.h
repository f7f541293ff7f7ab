#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "forms/report.h"

namespace tav::forms {

// The paper and its margins, in twips. The bands fill the width between the margins.
struct PageSetup {
    int width = 12240;   // 8.5 in
    int height = 15840;  // 11 in
    int leftMargin = 720;
    int topMargin = 720;
    int rightMargin = 720;
    int bottomMargin = 720;

    int bodyWidth() const { return width - leftMargin - rightMargin; }
    int bodyHeight() const { return height - topMargin - bottomMargin; }

    // Letter, portrait, half-inch margins.
    static PageSetup letter() { return {}; }
};

// One thing to paint: the item gives the kind, font, alignment and pen; the text is resolved.
struct PlacedItem {
    const ReportItem* item = nullptr;
    TwipsRect rect;  // on the paper, from its top left corner
    std::string text;
};

struct ReportPage {
    int number = 0;            // from 1
    std::size_t firstRow = 0;  // the detail rows [firstRow, endRow) on this page
    std::size_t endRow = 0;
    std::vector<PlacedItem> items;  // in painting order
};

// Splits the detail rows into pages. Every band has a fixed height, so the rows of any page
// follow by arithmetic and a page is laid out on its own, without the pages before it: the
// report header and the page header open page 1, the page header opens every other page, the
// page footer sits at the bottom of every page, and the report footer follows the last row,
// on a page of its own (with page header and footer) when it does not fit under it.
// The layout refers to the document, which must outlive it.
class ReportLayout {
  public:
    // Throws std::invalid_argument for a field with no column (detail) or value (other bands).
    explicit ReportLayout(const ReportDocument& document, PageSetup setup = PageSetup::letter());

    int pageCount() const { return pageCount_; }
    int reportFooterPage() const { return pageCount_; }
    const PageSetup& pageSetup() const { return setup_; }

    // The detail rows [first, end) of page `number` (from 1).
    std::pair<std::size_t, std::size_t> rowsOn(int number) const;

    ReportPage page(int number) const;

  private:
    void place(ReportPage& page, const ReportBand& band, int top, std::size_t row) const;
    std::string fieldText(const ReportItem& item, std::size_t itemIndex, std::size_t row, bool detail) const;

    const ReportDocument& doc_;
    PageSetup setup_;
    std::vector<int> detailColumns_;  // per detail item: its column, or -1
    std::size_t rows_ = 0;
    std::size_t firstCapacity_ = 0;  // rows that fit on page 1
    std::size_t capacity_ = 1;       // rows that fit on any later page
    int pageCount_ = 1;
    int pagesWithRows_ = 1;
};

}  // namespace tav::forms
