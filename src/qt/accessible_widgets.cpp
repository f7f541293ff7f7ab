/*
 * Gives assistive tools their own account of marked widgets and builds a report page's text in
 * reading order. markAccessible stores an AccessibleKind as an int property on a widget. The
 * factory that installAccessibleWidgets registers reads that property whenever Qt asks for an
 * object's interface, and returns the matching QAccessibleWidget subclass. Unmarked objects get
 * nullptr, so Qt falls back to its own account.
 */
#include "qt/accessible_widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "forms/report_layout.h"
#include "qt/report_view.h"

namespace tav::qt {

namespace {

// Property name shared by markAccessible and factory; a widget without it keeps Qt's default
// account.
constexpr const char* kKindProperty = "tavAccessibleKind";

// Drops each "&" that has a following character and keeps that character: "&Save" gives "Save",
// "&&" gives "&", and a trailing lone "&" stays.
QString withoutAccessKeys(QString text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

class AccessibleOption : public QAccessibleWidget {
  public:
    explicit AccessibleOption(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        // An explicit accessible name wins; otherwise the caption is read without its markers.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutAccessKeys(static_cast<QAbstractButton*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Checkable and checked come from the button itself, so the state holds even though the
        // option is not auto-exclusive.
        s.checkable = true;
        s.checked = static_cast<QAbstractButton*>(widget())->isChecked();
        return s;
    }
};

class AccessibleFormWindow : public QAccessibleWidget {
  public:
    explicit AccessibleFormWindow(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// Named by its label, its entry as its value.
class AccessibleDropDown : public QAccessibleWidget {
  public:
    explicit AccessibleDropDown(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        // Only the value is overridden; the name still comes from the base class.
        if (t == QAccessible::Value) return static_cast<QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
};

// The page in sight: "Page 2 of 3" as its name, its text in reading order as its value.
class AccessiblePages : public QAccessibleWidget {
  public:
    explicit AccessiblePages(QWidget* w) : QAccessibleWidget(w, QAccessible::Document) {}
    QString text(QAccessible::Text t) const override {
        auto* pages = static_cast<ReportPagesView*>(widget());
        if (t == QAccessible::Name)
            return QStringLiteral("Page %1 of %2").arg(pages->currentPage()).arg(pages->pageCount());
        if (t == QAccessible::Value) return pages->currentPageText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

// Returning nullptr for non-widgets and unmarked widgets leaves Qt to build its usual interface.
QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    const QVariant kind = widget->property(kKindProperty);
    if (!kind.isValid()) return nullptr;
    // An int outside the enum matches no case and falls through to nullptr.
    switch (static_cast<AccessibleKind>(kind.toInt())) {
        case AccessibleKind::Option:
            return new AccessibleOption(widget);
        case AccessibleKind::FormWindow:
            return new AccessibleFormWindow(widget);
        case AccessibleKind::DropDown:
            return new AccessibleDropDown(widget);
        case AccessibleKind::ReportPages:
            return new AccessiblePages(widget);
    }
    return nullptr;
}

}  // namespace

void installAccessibleWidgets() {
    // Installing the factory twice would register it twice, so a static flag lets only the first
    // call through.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

void markAccessible(QWidget* widget, AccessibleKind kind) {
    widget->setProperty(kKindProperty, static_cast<int>(kind));
}

QString pageReadingText(const forms::ReportPage& page) {
    std::vector<const forms::PlacedItem*> items;
    for (const forms::PlacedItem& placed : page.items)
        if (!placed.text.empty()) items.push_back(&placed);
    // Items whose tops are within half a line of each other are one line.
    constexpr int kSameLine = 120;
    // Stable sorting keeps items with equal tops in page order before they are grouped.
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.top < b->rect.top; });
    QStringList lines;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t end = i + 1;
        while (end < items.size() && items[end]->rect.top - items[i]->rect.top < kSameLine) ++end;
        std::vector<const forms::PlacedItem*> line(items.begin() + i, items.begin() + end);
        std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
        QStringList words;
        for (const forms::PlacedItem* p : line)
            words << QString::fromStdString(p->text).replace(u'\r', u' ').replace(u'\n', u' ').simplified();
        lines << words.join(QStringLiteral("  "));
        i = end;
    }
    return lines.join(u'\n');
}

}  // namespace tav::qt
