#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "forms/report_layout.h"

namespace tav::testing {

// A laid-out page read as a clerk reads the paper: the texts at the same height, left to right,
// joined by " | ", one entry per height from the top. Lines and check boxes are left out.
inline std::vector<std::string> pageLines(const forms::ReportDocument& doc, int page = 1) {
    forms::ReportLayout layout(doc);
    std::map<int, std::vector<const forms::PlacedItem*>> rows;
    forms::ReportPage laid = layout.page(page);
    for (const forms::PlacedItem& p : laid.items)
        if (p.item->kind != forms::ReportItemKind::Line && p.item->kind != forms::ReportItemKind::CheckBox)
            rows[p.rect.top].push_back(&p);
    std::vector<std::string> lines;
    for (auto& [top, items] : rows) {
        std::stable_sort(items.begin(), items.end(),
                         [](const auto* a, const auto* b) { return a->rect.left < b->rect.left; });
        std::string line;
        for (const forms::PlacedItem* p : items) line += (line.empty() ? "" : " | ") + p->text;
        lines.push_back(line);
    }
    return lines;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace tav::testing
