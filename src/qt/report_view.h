#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "forms/report_layout.h"

namespace tav::qt {

// The pages of a report one under the other, on a grey desk. Only the pages in sight are laid out
// and painted, each time they come into sight, so a listing of thousands of pages opens at once
// and holds no more than the pages on screen.
class ReportPagesView : public QAbstractScrollArea {
  public:
    // The document must outlive the view.
    explicit ReportPagesView(const forms::ReportDocument& document, QWidget* parent = nullptr);

    int pageCount() const { return layout_.pageCount(); }
    // The page at the middle of the view, from 1.
    int currentPage() const;
    void showPage(int number);

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // The zoom at which a page fills the view's width.
    double fitWidthZoom() const;
    void fitWidth() { setZoom(fitWidthZoom()); }
    // A page's width in pixels at `zoom`.
    double pageWidthAt(double zoom) const;

    // The current page's text in reading order, for assistive tools.
    QString currentPageText() const;

    // Called whenever the current page or the zoom may have changed.
    std::function<void()> changed;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    double pixelsPerTwip() const;
    int pageWidth() const;
    int pageHeight() const;
    int stride() const { return pageHeight() + kGap; }
    void updateScrollBars();
    void notify();

    static constexpr int kGap = 16;

    forms::ReportLayout layout_;
    double zoom_ = 1.0;
};

}  // namespace tav::qt
