/*
 * Shows a report's pages one under another in a scroll area, with all geometry derived from the
 * page setup in twips, the zoom and the screen's DPI. Each page takes a stride of its height plus
 * one gap, so dividing a scroll position by the stride gives a page number. paintEvent paints only
 * the pages that meet the damaged area. Zooming, resizing, scrolling and the paging keys all end
 * in notify, which calls the optional changed callback.
 */
#include "qt/report_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "qt/accessible_widgets.h"
#include "qt/report_painter.h"

namespace tav::qt {

ReportPagesView::ReportPagesView(const forms::ReportDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), layout_(document) {
    setFocusPolicy(Qt::StrongFocus);
    markAccessible(this, AccessibleKind::ReportPages);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    updateScrollBars();
}

double ReportPagesView::pixelsPerTwip() const { return zoom_ * logicalDpiY() / forms::kTwipsPerInch; }

int ReportPagesView::pageWidth() const {
    return static_cast<int>(std::lround(layout_.pageSetup().width * pixelsPerTwip()));
}

int ReportPagesView::pageHeight() const {
    return static_cast<int>(std::lround(layout_.pageSetup().height * pixelsPerTwip()));
}

int ReportPagesView::currentPage() const {
    int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    // Gives the page whose stride holds the viewport's middle. For example, with a stride of 1000,
    // a scroll of 1800 and a 600-pixel-high view, the middle is 2100, which is page 3.
    return std::clamp(middle / stride() + 1, 1, pageCount());
}

void ReportPagesView::showPage(int number) {
    number = std::clamp(number, 1, pageCount());
    // Puts the top of the page's stride at the top of the view. The scroll bar clamps any value
    // beyond its range.
    verticalScrollBar()->setValue((number - 1) * stride());
    notify();
}

void ReportPagesView::setZoom(double zoom) {
    // The page is read before the zoom changes and shown again afterwards, so zooming keeps the
    // reader on the same page.
    int page = currentPage();
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

double ReportPagesView::pageWidthAt(double zoom) const {
    return zoom * layout_.pageSetup().width * logicalDpiX() / double(forms::kTwipsPerInch);
}

// Leaves one gap on each side of the page.
double ReportPagesView::fitWidthZoom() const { return (viewport()->width() - 2 * kGap) / pageWidthAt(1.0); }

void ReportPagesView::updateScrollBars() {
    // A scroll bar counts in int: room for about a million pages at full size.
    long long total = static_cast<long long>(pageCount()) * stride() + kGap;
    // The total is computed in 64 bits and capped at 2^30, so it converts to int without overflow.
    // The horizontal range allows one gap on each side of the page.
    int height = static_cast<int>(std::min<long long>(total, 1 << 30));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, pageWidth() + 2 * kGap - viewport()->width()));
}

void ReportPagesView::notify() {
    if (changed) changed();
}

QString ReportPagesView::currentPageText() const { return pageReadingText(layout_.page(currentPage())); }

void ReportPagesView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const int top = verticalScrollBar()->value();
    // A page narrower than the view is centred; a wider one starts one gap from the left. Either
    // way it then shifts by the horizontal scroll.
    const int x = std::max(kGap, (viewport()->width() - pageWidth()) / 2) - horizontalScrollBar()->value();
    // Device pixels per inch at the current zoom, so paintReportPage draws the page at the zoomed
    // scale.
    const double dpi = pixelsPerTwip() * forms::kTwipsPerInch;
    // Starts at the page whose stride holds the top of the view and stops at the first page whose
    // top lies below the view.
    for (int n = top / stride() + 1; n <= pageCount(); ++n) {
        int y = kGap + (n - 1) * stride() - top;
        if (y > viewport()->height()) break;
        QRect paper(x, y, pageWidth(), pageHeight());
        if (!paper.intersects(event->rect())) continue;
        // The darker copy, offset by 3 pixels, is the page's shadow. The clip that follows keeps
        // the page's content inside its paper.
        painter.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(x, y);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintReportPage(painter, layout_.page(n), dpi, dpi);
        painter.restore();
    }
}

void ReportPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    notify();
}

void ReportPagesView::scrollContentsBy(int, int) {
    // Repaints instead of scrolling pixels, because paintEvent reads the scroll values afresh each
    // time.
    viewport()->update();
    notify();
}

void ReportPagesView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        // Home and End jump to the first or last page only with Ctrl; without it they fall through
        // to the scroll area's own handling.
        case Qt::Key_Home:
            if (control) return showPage(1);
            break;
        case Qt::Key_End:
            if (control) return showPage(pageCount());
            break;
        case Qt::Key_PageDown:
            return showPage(currentPage() + 1);
        case Qt::Key_PageUp:
            return showPage(currentPage() - 1);
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace tav::qt
