/*
 * Lays a ReportDocument out as pages. The constructor resolves each detail field to a column and
 * checks that fields in the other bands have values. From the fixed band heights it works out how
 * many rows fit on page 1 and on later pages, and so the page count. rowsOn derives any page's
 * rows from those capacities alone, and page loads those rows and then stacks the bands through
 * place, which resolves each item's text.
 */
#include "forms/report_layout.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "text/mask.h"

namespace tav::forms {

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::string masked(const std::string& value, const std::string& mask) {
    return mask.empty() ? value : text::formatText(value, mask);
}

void checkValues(const ReportDocument& doc, const ReportBand& band) {
    for (const ReportItem& item : band.items)
        if (item.kind == ReportItemKind::Field && !doc.values.contains(item.text))
            throw std::invalid_argument("The report has no value for the field \"" + item.text + "\".");
}

}  // namespace

ReportLayout::ReportLayout(const ReportDocument& document, PageSetup setup) : doc_(document), setup_(setup) {
    for (const ReportItem& item : doc_.detail.items) {
        int column = -1;
        if (item.kind == ReportItemKind::Field) {
            column = doc_.data.column(item.text);
            // A detail field with no column may still name a report-wide value; its -1 then sends
            // fieldText to the values.
            if (column < 0 && !doc_.values.contains(item.text))
                throw std::invalid_argument("The report has no column for the field \"" + item.text + "\".");
        }
        detailColumns_.push_back(column);
    }
    for (const ReportBand* band :
         {&doc_.reportHeader, &doc_.pageHeader, &doc_.pageFooter, &doc_.reportFooter})
        checkValues(doc_, *band);

    rows_ = doc_.data.rowCount();
    const int body = setup_.bodyHeight();
    const int header = doc_.pageHeader.height;
    const int footer = doc_.pageFooter.height;
    const int detail = doc_.detail.height;
    if (detail <= 0) {
        firstCapacity_ = rows_;
    } else {
        // Example on the Letter body of 14400 twips, with a report header of 800, page header 400,
        // page footer 300 and detail 250: page 1 holds 12900 / 250 = 51 rows, and later pages hold
        // 13700 / 250 = 54.
        int first = (body - doc_.reportHeader.height - header - footer) / detail;
        int later = (body - header - footer) / detail;
        firstCapacity_ = static_cast<std::size_t>(std::max(first, 0));
        // A detail band taller than a page still gets a page per row rather than none.
        capacity_ = static_cast<std::size_t>(std::max(later, 1));
    }

    int used = doc_.reportHeader.height + header + static_cast<int>(std::min(rows_, firstCapacity_)) * detail;
    if (rows_ > firstCapacity_) {
        std::size_t rest = rows_ - firstCapacity_;
        std::size_t more = (rest + capacity_ - 1) / capacity_;
        pagesWithRows_ = 1 + static_cast<int>(more);
        // With 200 rows, 149 follow page 1 and need 3 more pages of 54, 54 and 41 rows, so the
        // last page with rows uses 400 + 41 * 250 = 10650 twips.
        used = header + static_cast<int>(rest - (more - 1) * capacity_) * detail;
    }
    pageCount_ = pagesWithRows_;
    // A report footer that does not fit above the page footer gets a page of its own. One of 500
    // twips fits in the example, since 11150 does not exceed 14100, so the report keeps 4 pages.
    if (used + doc_.reportFooter.height > body - footer) ++pageCount_;
}

std::pair<std::size_t, std::size_t> ReportLayout::rowsOn(int number) const {
    if (number < 1 || number > pageCount_) return {rows_, rows_};
    if (number == 1) return {0, std::min(rows_, firstCapacity_)};
    // Clamping to the row count gives the report footer's own page, which lies past the last row,
    // an empty range. Page 3 of the example gets rows [105, 159).
    std::size_t first = std::min(rows_, firstCapacity_ + static_cast<std::size_t>(number - 2) * capacity_);
    return {first, std::min(rows_, first + capacity_)};
}

std::string ReportLayout::fieldText(const ReportItem& item, std::size_t itemIndex, std::size_t row,
                                    bool detail) const {
    if (detail && detailColumns_[itemIndex] >= 0)
        return masked(doc_.data.at(row, static_cast<std::size_t>(detailColumns_[itemIndex])), item.mask);
    return masked(doc_.values.at(item.text), item.mask);
}

void ReportLayout::place(ReportPage& page, const ReportBand& band, int top, std::size_t row) const {
    // The detail band is recognised by its address, so only its items read the cells of `row`.
    const bool detail = &band == &doc_.detail;
    for (std::size_t i = 0; i < band.items.size(); ++i) {
        const ReportItem& item = band.items[i];
        PlacedItem placed{&item, item.rect, {}};
        placed.rect.left += setup_.leftMargin;
        placed.rect.top += top;
        switch (item.kind) {
            case ReportItemKind::Label:
                placed.text = item.text;
                break;
            case ReportItemKind::Field:
                placed.text = fieldText(item, i, row, detail);
                break;
            case ReportItemKind::Title:
                placed.text = doc_.title;
                break;
            case ReportItemKind::PageNumber:
                placed.text = item.text;
                replaceAll(placed.text, "{page}", std::to_string(page.number));
                replaceAll(placed.text, "{pages}", std::to_string(pageCount_));
                break;
            case ReportItemKind::Line:
            case ReportItemKind::CheckBox:
                break;
        }
        page.items.push_back(std::move(placed));
    }
}

ReportPage ReportLayout::page(int number) const {
    if (number < 1 || number > pageCount_)
        throw std::out_of_range("The report has no page " + std::to_string(number) + ".");
    ReportPage page;
    page.number = number;
    std::tie(page.firstRow, page.endRow) = rowsOn(number);
    // A page's rows are loaded in one call before placing, so each at below finds its row already
    // read.
    doc_.data.load(page.firstRow, page.endRow);
    std::size_t count = doc_.pageHeader.items.size() + doc_.pageFooter.items.size() +
                        (page.endRow - page.firstRow) * doc_.detail.items.size();
    page.items.reserve(count + doc_.reportHeader.items.size() + doc_.reportFooter.items.size());

    int y = setup_.topMargin;
    if (number == 1) {
        place(page, doc_.reportHeader, y, 0);
        y += doc_.reportHeader.height;
    }
    place(page, doc_.pageHeader, y, 0);
    y += doc_.pageHeader.height;
    for (std::size_t row = page.firstRow; row < page.endRow; ++row) {
        place(page, doc_.detail, y, row);
        y += doc_.detail.height;
    }
    if (number == reportFooterPage()) place(page, doc_.reportFooter, y, 0);
    // The page footer is pinned above the bottom margin, however much the rows above fill. On
    // Letter with a 300-twip footer it starts at 15840 - 720 - 300 = 14820.
    place(page, doc_.pageFooter, setup_.height - setup_.bottomMargin - doc_.pageFooter.height, 0);
    return page;
}

}  // namespace tav::forms
