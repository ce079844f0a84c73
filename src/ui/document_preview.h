#pragma once

#include "reports/prepared_document.h"
#include "reports/preview_rules.h"

#include <QAbstractScrollArea>

#include <vector>

namespace vx::ui {

// A preview of a prepared document: its pages one below the other (two
// side by side in the several-pages mode) on a grey desk, painted by the
// documents' own painter path, zoomed by a factor or to fit the window,
// scrolled by the wheel (Ctrl+wheel zooms).
class DocumentPreview : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit DocumentPreview(QWidget* parent = nullptr);

  void setDocument(const reports::PreparedDocument& document);
  void clear();
  const reports::PreparedDocument& document() const { return document_; }
  int pageCount() const { return static_cast<int>(document_.pages.size()); }

  reports::ZoomState zoom() const { return zoom_; }
  // The mode as given; a free factor below the least is raised to it.
  void setZoom(const reports::ZoomState& zoom);
  // The factor the pages are shown at now (1.0: their size on paper).
  double effectiveFactor() const;

  // The page at the top of the view, 1 … pageCount (1 when empty).
  int currentPage() const;
  // Scrolls to a page, kept within 1 … pageCount.
  void setCurrentPage(int page);
  void firstPage() { setCurrentPage(1); }
  void previousPage() { setCurrentPage(currentPage() - 1); }
  void nextPage() { setCurrentPage(currentPage() + 1); }
  void lastPage() { setCurrentPage(pageCount()); }

 Q_SIGNALS:
  void currentPageChanged(int page);
  void zoomChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Pixels of the view per dot of the page at the factor.
  double pixelsPerDot(double factor) const;
  void layoutPages();
  void announcePage();

  reports::PreparedDocument document_;
  reports::ZoomState zoom_;
  std::vector<QRectF> placed_;  // each page on the desk, in pixels
  QSizeF desk_;
  int lastAnnounced_ = 0;
};

}  // namespace vx::ui
