/*
 * Draws the prepared document as white sheets on a dark desk inside a scroll area, one page per
 * row, or two for the several-pages zoom. layoutPages turns the zoom into a pixel scale, places
 * each page as a rectangle in placed_ and sizes the desk and the scroll bars. paintEvent and the
 * page tracking read those rectangles, so the layout has to run again after any change to the
 * document, the zoom or the viewport size. The current page is the last one whose top lies above a
 * line a quarter down the view, and currentPageChanged is sent only when that number changes.
 */
#include "ui/document_preview.h"

#include "reports/units.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vx::ui {
namespace {

constexpr double kGap = 12;  // pixels around and between the pages
// The upper bound of the zoom factor; the lower one is reports::kMinZoom.
constexpr double kMaxZoom = 8;
// Each wheel notch multiplies the factor by this; two notches give 1.21.
constexpr double kWheelStep = 1.1;

}  // namespace

DocumentPreview::DocumentPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
}

void DocumentPreview::setDocument(const reports::PreparedDocument& document) {
  document_ = document;
  layoutPages();
  viewport()->update();
  // After a new document the page number is sent again only if it differs from the last one sent.
  announcePage();
}

void DocumentPreview::clear() {
  setDocument({});
}

double DocumentPreview::pixelsPerDot(double factor) const {
  // Pixels per document dot at the given factor: dots become inches at kDotsPerInch, then screen
  // pixels at the widget's logical DPI.
  return factor * logicalDpiX() / reports::kDotsPerInch;
}

double DocumentPreview::effectiveFactor() const {
  // Free zoom and an empty document keep the stored factor; the fitted modes measure only the
  // first page, so pages of another size get the same scale.
  if (zoom_.mode == reports::ZoomMode::Free || document_.pages.empty()) return zoom_.factor;
  const QSizeF page = document_.pages.front().size * pixelsPerDot(1.0);
  // The viewport less the gap on each side, at least 1 so a collapsed view still gives a positive
  // width.
  const double width = std::max(1.0, viewport()->width() - 2 * kGap);
  const double height = std::max(1.0, viewport()->height() - 2 * kGap);
  switch (zoom_.mode) {
    case reports::ZoomMode::WholePage:
      return std::min(width / page.width(), height / page.height());
    case reports::ZoomMode::PageWidth:
      return width / page.width();
    case reports::ZoomMode::SeveralPages:
      // Two pages side by side with one more gap between them; e.g. 1000 free pixels and 400-pixel
      // pages at factor 1 give (1000−12)/800 = 1.235, unless the height is tighter.
      return std::min((width - kGap) / (2 * page.width()), height / page.height());
    case reports::ZoomMode::Free:
      break;
  }
  return zoom_.factor;
}

void DocumentPreview::setZoom(const reports::ZoomState& zoom) {
  // The page is read before the layout changes, so the same page is brought back into view at the
  // new zoom.
  const int page = currentPage();
  zoom_ = zoom;
  // The factor is clamped even in a fitted mode, where effectiveFactor ignores it.
  zoom_.factor = std::clamp(zoom.factor, reports::kMinZoom, kMaxZoom);
  layoutPages();
  setCurrentPage(page);
  viewport()->update();
  Q_EMIT zoomChanged();
}

void DocumentPreview::layoutPages() {
  placed_.clear();
  const double scale = pixelsPerDot(effectiveFactor());
  const int perRow = zoom_.mode == reports::ZoomMode::SeveralPages ? 2 : 1;
  double y = kGap, widest = 0;
  for (size_t i = 0; i < document_.pages.size(); i += static_cast<size_t>(perRow)) {
    double x = kGap, tallest = 0;
    for (size_t j = i; j < std::min(document_.pages.size(), i + static_cast<size_t>(perRow)); ++j) {
      const QSizeF size = document_.pages[j].size * scale;
      placed_.emplace_back(QPointF(x, y), size);
      x += size.width() + kGap;
      tallest = std::max(tallest, size.height());
    }
    // x ends one gap past the row's last page and y one gap below its tallest, so the desk
    // includes the right and bottom margins.
    widest = std::max(widest, x);
    y += tallest + kGap;
  }
  desk_ = QSizeF(widest, y);
  // Narrower than the view: the pages stand in the middle.
  const double shift = std::max(0.0, (viewport()->width() - desk_.width()) / 2);
  for (QRectF& r : placed_) r.translate(shift, 0);
  // Each range is what the desk exceeds the viewport by, zero when it fits.
  horizontalScrollBar()->setRange(0, std::max(0, qCeil(desk_.width()) - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, qCeil(desk_.height()) - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(40);
}

int DocumentPreview::currentPage() const {
  if (placed_.empty()) return 1;
  // A page counts as current once its top passes a line a quarter down the view; an empty preview
  // reports page 1.
  const double top = verticalScrollBar()->value() + viewport()->height() / 4.0;
  int page = 1;
  for (size_t i = 0; i < placed_.size(); ++i)
    if (placed_[i].top() <= top) page = static_cast<int>(i) + 1;
  return page;
}

void DocumentPreview::setCurrentPage(int page) {
  if (placed_.empty()) return;
  page = std::clamp(page, 1, pageCount());
  // Scrolls so the page's top sits one gap below the view's top; the scroll bar clamps the value
  // to its range, so the last pages may not reach the top.
  verticalScrollBar()->setValue(qRound(placed_[static_cast<size_t>(page - 1)].top() - kGap));
  announcePage();
}

void DocumentPreview::announcePage() {
  const int page = currentPage();
  if (page == lastAnnounced_) return;
  lastAnnounced_ = page;
  Q_EMIT currentPageChanged(page);
}

// The scroll position is read in paintEvent, so scrolling only repaints the viewport.
void DocumentPreview::scrollContentsBy(int, int) {
  viewport()->update();
  announcePage();
}

void DocumentPreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The page the reader was on, as announced at the old size.
  const int page = std::max(1, lastAnnounced_);
  layoutPages();
  // Fitted zooms change their scale with the size, so the page is brought back; a free zoom keeps
  // the position the scroll bars give it.
  if (zoom_.mode != reports::ZoomMode::Free) setCurrentPage(page);
}

void DocumentPreview::wheelEvent(QWheelEvent* event) {
  // Without Ctrl the wheel scrolls as in any scroll area.
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // angleDelta gives 120 per wheel notch, so fine-grained wheels give fractions of a step.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // Ctrl with the wheel always switches to free zoom, starting from the factor being shown, so a
  // fitted view zooms from its fitted size.
  setZoom({reports::ZoomMode::Free, effectiveFactor() * std::pow(kWheelStep, steps)});
  event->accept();
}

void DocumentPreview::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const double scale = pixelsPerDot(effectiveFactor());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (size_t i = 0; i < placed_.size(); ++i) {
    const QRectF sheet = placed_[i].translated(offset);
    // Pages outside the view are skipped.
    if (!sheet.intersects(viewport()->rect())) continue;
    // A translucent shadow three pixels down and right of the sheet.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    // Clipped to the sheet so its content stays off the desk and the neighbouring pages; the
    // page's dot coordinates are then mapped by moving to the sheet's corner and scaling by pixels
    // per dot.
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    reports::paintPage(painter, document_.pages[i]);
    painter.restore();
  }
}

}  // namespace vx::ui
