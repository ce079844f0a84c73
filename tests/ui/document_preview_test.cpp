/*
 * Drives a DocumentPreview of framed test pages. Page numbers are clamped to the document, fitting
 * zoom modes recompute the factor when the window is resized, and the wheel scrolls, or zooms when
 * Ctrl is held. The rendered viewport shows white sheets on the palette's dark colour. Most tests
 * share a fixture that shows an 800×600 preview of seven pages and waits for it to be exposed, so
 * sizes and grabs are real.
 */
#include "ui/document_preview.h"

#include "reports/units.h"
#include "ui/framed_pages.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

using reports::ZoomMode;

class DocumentPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preview.resize(800, 600);
    preview.setDocument(test::framedPages(7));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  }
  DocumentPreview preview;
};

TEST_F(DocumentPreviewTest, PageNumbersStayWithinTheDocument) {
  QSignalSpy changed(&preview, &DocumentPreview::currentPageChanged);
  struct Case {
    int asked, shown;
  };
  // Requests out of range are clamped: 99 gives the last page, 7, while 0 or a negative number
  // gives 1.
  for (const Case& c : {Case{3, 3}, Case{99, 7}, Case{0, 1}, Case{-5, 1}}) {
    preview.setCurrentPage(c.asked);
    EXPECT_EQ(preview.currentPage(), c.shown) << c.asked;
  }
  preview.lastPage();
  EXPECT_EQ(preview.currentPage(), 7);
  preview.previousPage();
  EXPECT_EQ(preview.currentPage(), 6);
  preview.firstPage();
  preview.nextPage();
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_FALSE(changed.isEmpty());
  // The last emission carries the new page number as its first argument.
  EXPECT_EQ(changed.last().at(0).toInt(), 2);
}

TEST_F(DocumentPreviewTest, FittingModesFollowTheWindow) {
  preview.setZoom({ZoomMode::PageWidth, 1});
  // PageWidth follows the viewport's width, so widening the window by 200 pixels must raise the
  // factor.
  const double width = preview.effectiveFactor();
  preview.resize(1000, 600);
  const double wider = preview.effectiveFactor();
  EXPECT_GT(wider, width);
  preview.setZoom({ZoomMode::WholePage, 1});
  const double whole = preview.effectiveFactor();
  // In the 1000×600 window the page's height limits the whole-page fit, so its factor is below the
  // page-width one.
  EXPECT_LT(whole, wider) << "a landscape window fits the page's height";
  // A whole page fits the view: no vertical scrolling within one page.
  const double pageHeight =
      reports::mmToDots(297) * whole * preview.logicalDpiY() / reports::kDotsPerInch;
  EXPECT_LE(pageHeight, preview.viewport()->height());
  preview.setZoom({ZoomMode::Free, 0.1});
  // A free factor of 0.1 is raised to kMinZoom when the effective factor is taken.
  EXPECT_DOUBLE_EQ(preview.effectiveFactor(), reports::kMinZoom);
}

// A preview filled while hidden (a tab behind) opens on the first page.
TEST(DocumentPreviewHidden, ShownLaterItStartsOnTheFirstPage) {
  DocumentPreview preview;
  preview.resize(60, 40);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  // Laid out in a 60×40 window; after the resize the preview must still show page 1 and be
  // scrolled to the top.
  preview.setDocument(test::framedPages(7));  // laid out tiny, as behind a tab
  preview.resize(900, 700);
  EXPECT_EQ(preview.currentPage(), 1);
  EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
}

TEST_F(DocumentPreviewTest, TheWheelScrollsAndWithCtrlZooms) {
  preview.setZoom({ZoomMode::Free, 1});
  // Sends one wheel notch downward (−120) at point 100,100 of the viewport, with the given
  // modifiers.
  const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
    const QPointF at(100, 100);
    QWheelEvent event(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(preview.viewport(), &event);
  };
  const int before = preview.verticalScrollBar()->value();
  wheel(Qt::NoModifier);
  EXPECT_GT(preview.verticalScrollBar()->value(), before);
  // Without Ctrl the zoom is left as it was.
  EXPECT_DOUBLE_EQ(preview.zoom().factor, 1);
  QSignalSpy zoomed(&preview, &DocumentPreview::zoomChanged);
  wheel(Qt::ControlModifier);
  EXPECT_EQ(zoomed.count(), 1);
  EXPECT_EQ(preview.zoom().mode, ZoomMode::Free);
  // With Ctrl the notch down zooms out, and the mode stays Free.
  EXPECT_LT(preview.zoom().factor, 1);
}

TEST_F(DocumentPreviewTest, PagesStandWhiteOnTheDesk) {
  preview.setZoom({ZoomMode::SeveralPages, 1});
  const QImage shot = preview.viewport()->grab().toImage();
  // Saved for inspection only; nothing checks the file.
  shot.save(QStringLiteral(VX_ARTEFACTS "/preview_two_pages.png"));
  const QColor desk = preview.palette().color(QPalette::Dark);
  // Pixel 2,2 lies outside any sheet, so it shows the desk colour.
  EXPECT_EQ(shot.pixelColor(2, 2).rgb(), desk.rgb());
  // The middle of the first sheet's lower half is paper.
  EXPECT_EQ(shot.pixelColor(shot.width() / 4, shot.height() * 3 / 4).rgb(),
            QColor(Qt::white).rgb());
  // After clear there are no pages, but the current page stays 1.
  preview.clear();
  EXPECT_EQ(preview.pageCount(), 0);
  EXPECT_EQ(preview.currentPage(), 1);
}

}  // namespace
}  // namespace vx::ui
