#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

// A banded report as data: what the screens hand to Ui::showReport. Positions and sizes are in
// twips (1440 per inch), each item placed from its band's top left corner.
namespace tav::forms {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

struct ReportFont {
    std::string family = "Arial";
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
};

enum class ReportItemKind {
    Label,       // fixed text
    Field,       // a value by name: from the row in the detail band, from ReportDocument::values elsewhere
    Title,       // ReportDocument::title
    PageNumber,  // a pattern with {page} and {pages}
    Line,        // from (left, top) to (right, bottom)
    CheckBox,    // a square, crossed when checked
};

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Label;
    TwipsRect rect;
    std::string text;  // the label's text, the field's name or the page number's pattern
    std::string mask;  // a numeric mask for a field (text::formatText); empty shows the value as it is
    ReportFont font;
    Align alignment = Align::Left;
    bool wordWrap = false;  // wraps at the width; line breaks (CR, LF) always start a new line
    int penWidth = 15;      // of lines and check boxes
    bool checked = false;

    static ReportItem label(std::string text, TwipsRect rect, Align alignment = Align::Left);
    static ReportItem field(std::string name, TwipsRect rect, std::string mask = {},
                            Align alignment = Align::Left);
    static ReportItem title(TwipsRect rect);
    static ReportItem pageNumber(TwipsRect rect, std::string pattern = "Page {page} of {pages}",
                                 Align alignment = Align::Left);
    static ReportItem line(int x1, int y1, int x2, int y2);
    static ReportItem checkBox(TwipsRect rect, bool checked = false);
};

struct ReportBand {
    int height = 0;
    std::vector<ReportItem> items;

    // Returns the stored item, so its font or wrapping can be set in place.
    ReportItem& add(ReportItem item) {
        items.push_back(std::move(item));
        return items.back();
    }
};

// Where the detail rows of a long report come from when they are not held: their number is known
// before the first page, and a page's rows are fetched when the page is laid out, so a report of
// any length holds no more than a page of rows.
class ReportRows {
  public:
    virtual ~ReportRows() = default;
    virtual std::size_t rowCount() const = 0;
    // Replaces `cells` with the rows [first, end), row after row, as many cells a row as the
    // report has columns; rows gone since the count was taken come as empty cells.
    virtual void fetch(std::size_t first, std::size_t end, std::vector<std::string>& cells) = 0;
};

// The detail rows: named columns, the cells of the rows in one vector (row after row), so a
// listing of many rows costs one allocation per long value and none per row. The rows are held
// (addRow) or fetched a page at a time from ReportRows.
class ReportData {
  public:
    ReportData() = default;
    explicit ReportData(std::vector<std::string> columns) : columns_(std::move(columns)) {}
    ReportData(std::vector<std::string> columns, std::shared_ptr<ReportRows> source)
        : columns_(std::move(columns)), source_(std::move(source)) {}

    const std::vector<std::string>& columns() const { return columns_; }
    // The index of the named column, or -1.
    int column(const std::string& name) const;

    // A row of as many values as there are columns; only for held rows.
    void addRow(std::vector<std::string> values);
    void reserve(std::size_t rows) { cells_.reserve(rows * columns_.size()); }

    std::size_t rowCount() const;
    // Fetched rows: the rows [first, end) are read now, so that `at` finds them (a page's rows
    // in one query). Held rows: nothing to do.
    void load(std::size_t first, std::size_t end) const;
    const std::string& at(std::size_t row, std::size_t column) const {
        if (source_ && (row < first_ || row >= end_)) load(row, row + 1);
        return cells_[(row - first_) * columns_.size() + column];
    }
    std::string value(std::size_t row, const std::string& name) const;

  private:
    std::vector<std::string> columns_;
    std::shared_ptr<ReportRows> source_;
    // Held: every row, first_ 0 and end_ unused. Fetched: the rows [first_, end_) last loaded.
    mutable std::vector<std::string> cells_;
    mutable std::size_t first_ = 0;
    mutable std::size_t end_ = 0;
};

struct ReportDocument {
    std::string caption;  // of the preview window
    // Where the preview suggests saving it, and the name without ".pdf" ("ACME0506 Employee List").
    std::string saveFolder;
    std::string saveName;
    std::string title;  // shown by Title items
    ReportBand reportHeader;
    ReportBand pageHeader;
    ReportBand detail;  // once per data row
    ReportBand pageFooter;
    ReportBand reportFooter;
    ReportData data;
    // Values of fields outside the detail band, computed by the caller (a count, a sum).
    std::map<std::string, std::string> values;
    // When set, every printing or export goes through it: it calls `output`, which sends the
    // pages out and says whether they went, and records the report around that call (nothing
    // is recorded when they did not go). Returns what `output` returned; throws with the reason
    // when the recording failed.
    std::function<bool(const std::function<bool()>& output)> recordOutput;
};

// One column of a report laid out as a table, in twips from the left margin: its caption in
// the page header, its field in the detail line.
struct ReportColumn {
    const char* caption;
    const char* field;
    int left;
    int width;
    Align alignment = Align::Left;
};

// A report laid out as a table on Letter paper: the bold title in a band `titleHeight` high,
// the columns' bold captions over a rule on every page, and a detail line `rowHeight` high per
// row. With `wrap`, the title and the cells wrap at their widths.
struct TableLayout {
    int titleHeight = 0;
    int rowHeight = 0;
    bool wrap = false;
};
void layOutTable(ReportDocument& doc, const TableLayout& layout, std::initializer_list<ReportColumn> columns);

}  // namespace tav::forms
