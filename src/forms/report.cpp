/*
 * Builds report items and serves a report's detail rows. Each ReportItem factory fills one kind of
 * item, and layOutTable combines them into a title, captions over a rule in the page header, and
 * one detail field per column. ReportData keeps cells in one flat vector, row after row. addRow
 * appends held rows, while fetched rows are read from a ReportRows source in windows by load,
 * which at calls whenever a row lies outside the window.
 */
#include "forms/report.h"

#include <algorithm>
#include <stdexcept>

namespace tav::forms {

namespace {

// When a single row is asked for, this many rows are fetched with it, so reading rows one by one
// costs one fetch per 64 rows.
constexpr std::size_t kFetchAtLeast = 64;

}  // namespace

ReportItem ReportItem::label(std::string text, TwipsRect rect, Align alignment) {
    ReportItem item;
    item.kind = ReportItemKind::Label;
    item.text = std::move(text);
    item.rect = rect;
    item.alignment = alignment;
    return item;
}

ReportItem ReportItem::field(std::string name, TwipsRect rect, std::string mask, Align alignment) {
    ReportItem item;
    item.kind = ReportItemKind::Field;
    item.text = std::move(name);
    item.rect = rect;
    item.mask = std::move(mask);
    item.alignment = alignment;
    return item;
}

ReportItem ReportItem::title(TwipsRect rect) {
    ReportItem item;
    item.kind = ReportItemKind::Title;
    item.rect = rect;
    return item;
}

ReportItem ReportItem::pageNumber(TwipsRect rect, std::string pattern, Align alignment) {
    ReportItem item;
    item.kind = ReportItemKind::PageNumber;
    item.text = std::move(pattern);
    item.rect = rect;
    item.alignment = alignment;
    return item;
}

ReportItem ReportItem::line(int x1, int y1, int x2, int y2) {
    ReportItem item;
    item.kind = ReportItemKind::Line;
    // Width and height hold the offset to the end point, and they are negative for a line running
    // up or to the left.
    item.rect = {x1, y1, x2 - x1, y2 - y1};
    return item;
}

ReportItem ReportItem::checkBox(TwipsRect rect, bool checked) {
    ReportItem item;
    item.kind = ReportItemKind::CheckBox;
    item.rect = rect;
    item.checked = checked;
    return item;
}

int ReportData::column(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == name) return static_cast<int>(i);
    return -1;
}

void ReportData::addRow(std::vector<std::string> values) {
    if (source_) throw std::logic_error("A report whose rows are fetched takes no rows.");
    // Every row must fill the columns exactly, or each later cell would slip into the wrong row
    // and column of the flat vector.
    if (values.size() != columns_.size())
        throw std::invalid_argument("A report row has " + std::to_string(values.size()) + " values for " +
                                    std::to_string(columns_.size()) + " columns.");
    for (std::string& v : values) cells_.push_back(std::move(v));
}

std::size_t ReportData::rowCount() const {
    if (source_) return source_->rowCount();
    return columns_.empty() ? 0 : cells_.size() / columns_.size();
}

void ReportData::load(std::size_t first, std::size_t end) const {
    // Held rows need no fetch, and neither do rows that already lie in the window last loaded.
    if (!source_ || (first >= first_ && end <= end_)) return;
    // A row asked for alone brings a page's worth with it: the next rows are the likely next. A
    // page's rows are read as asked, so the next page follows on from them.
    if (end == first + 1) end = first + kFetchAtLeast;
    // For example, at(100, c) on 150 rows asks for [100, 101), which is widened to [100, 164) and
    // then clamped to [100, 150).
    end = std::min(end, source_->rowCount());
    source_->fetch(first, end, cells_);
    // The cells are sized to the rows asked for, whatever fetch left, so at's index counted from
    // first_ matches them.
    cells_.resize((end - first) * columns_.size());
    first_ = first;
    end_ = end;
}

std::string ReportData::value(std::size_t row, const std::string& name) const {
    int c = column(name);
    if (c < 0 || row >= rowCount()) return {};
    return at(row, static_cast<std::size_t>(c));
}

void layOutTable(ReportDocument& doc, const TableLayout& layout,
                 std::initializer_list<ReportColumn> columns) {
    constexpr int kPageWidth = 9920;
    doc.reportHeader.height = layout.titleHeight;
    ReportItem& title =
        doc.reportHeader.add(ReportItem::title({20, 45, kPageWidth - 20, layout.titleHeight - 100}));
    title.font.size = 10;
    title.font.bold = true;
    title.wordWrap = layout.wrap;

    doc.pageHeader.height = 400;
    doc.detail.height = layout.rowHeight;
    for (const ReportColumn& c : columns) {
        ReportItem& caption =
            doc.pageHeader.add(ReportItem::label(c.caption, {c.left, 60, c.width, 276}, c.alignment));
        caption.font.bold = true;
        ReportItem& cell = doc.detail.add(
            ReportItem::field(c.field, {c.left, 0, c.width, layout.rowHeight}, {}, c.alignment));
        cell.wordWrap = layout.wrap;
    }
    doc.pageHeader.add(ReportItem::line(0, 380, kPageWidth, 380));
}

}  // namespace tav::forms
