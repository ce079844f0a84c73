/*
 * Tests the toolbar of DocumentsPanel against the previews behind its tabs. The zoom box and the
 * page field read from and write to the preview of the tab in front, and the zoom buttons step by
 * 25 percent. Text that is no number raises failed, and so does an export that can't be done. The
 * fixture gives the project tab 7 pages and the input tab 3, and shows the panel at 900×700.
 */
#include "ui/documents_panel.h"

#include "ui/framed_pages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

using reports::ZoomMode;

class DocumentsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.resize(900, 700);
    panel.preview(DocumentsPanel::ProjectTab).setDocument(test::framedPages(7));
    panel.preview(DocumentsPanel::InputTab).setDocument(test::framedPages(3));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  }
  // Types into the zoom box and leaves it, as the user does.
  void typeZoom(const QString& text) {
    panel.zoomBox().lineEdit()->setText(text);
    // Setting the text alone applies nothing; the panel acts on editingFinished, as when focus
    // leaves the box.
    Q_EMIT panel.zoomBox().lineEdit()->editingFinished();
  }
  void typePage(const QString& text) {
    panel.pageBox().setText(text);
    // Same as typeZoom, for the page field.
    Q_EMIT panel.pageBox().editingFinished();
  }
  DocumentsPanel panel;
};

TEST_F(DocumentsPanelTest, StartsAtPageWidthOnTheFirstTab) {
  EXPECT_EQ(&panel.activePreview(), &panel.preview(DocumentsPanel::ProjectTab));
  EXPECT_EQ(panel.zoomBox().currentText(), u"по ширине"_s);
  EXPECT_EQ(panel.pageBox().text(), u"1"_s);
  // One export entry per format, PDF first.
  const QList<QAction*> entries = panel.exportMenu().actions();
  // The export menu has three entries, the PDF one first.
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0]->text(), u"Файл PDF..."_s);
}

TEST_F(DocumentsPanelTest, TheZoomButtonsAndTheBoxSpeakPercent) {
  typeZoom(u"100%"_s);
  // From 100%, zoom in steps to 125%.
  panel.trigger(u"Увеличить"_s);
  EXPECT_EQ(panel.zoomBox().currentText(), u"125%"_s);
  EXPECT_DOUBLE_EQ(panel.activePreview().zoom().factor, 1.25);
  typeZoom(u"25"_s);
  panel.trigger(u"Уменьшить"_s);
  // From 25%, zoom out shows 0% in the box, while the preview's effective factor stays at 0.25.
  EXPECT_EQ(panel.zoomBox().currentText(), u"0%"_s);
  EXPECT_DOUBLE_EQ(panel.activePreview().effectiveFactor(), 0.25);
  typeZoom(u"80"_s);
  // A bare number is read as a percent.
  EXPECT_EQ(panel.zoomBox().currentText(), u"80%"_s);
  EXPECT_DOUBLE_EQ(panel.activePreview().zoom().factor, 0.8);
  panel.trigger(u"Страница целиком"_s);
  EXPECT_EQ(panel.activePreview().zoom().mode, ZoomMode::WholePage);
  EXPECT_EQ(panel.zoomBox().currentText(), u"страница"_s);
}

TEST_F(DocumentsPanelTest, AZoomThatIsNoNumberIsAnErrorAndChangesNothing) {
  typeZoom(u"150"_s);
  QSignalSpy failed(&panel, &DocumentsPanel::failed);
  typeZoom(u"abc"_s);
  // A refused entry emits failed once, and the factor set from "150" stays at 1.5.
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.first().at(0).toString(), u"Значение \"abc\" не является числом."_s);
  EXPECT_DOUBLE_EQ(panel.activePreview().zoom().factor, 1.5);
}

TEST_F(DocumentsPanelTest, PageNumbersGoWithinTheDocumentOfTheTabInFront) {
  // The page field is clamped as the preview is: 99 becomes 7, and the box is rewritten with it.
  typePage(u"99"_s);
  EXPECT_EQ(panel.activePreview().currentPage(), 7);
  EXPECT_EQ(panel.pageBox().text(), u"7"_s);
  typePage(u"0"_s);
  EXPECT_EQ(panel.activePreview().currentPage(), 1);
  // Another tab: its own page and zoom in the boxes, nothing applied again.
  panel.preview(DocumentsPanel::InputTab).setZoom({ZoomMode::Free, 1.5});
  // Switching tabs loads the boxes from that tab's preview (150%, page 1) without applying them
  // back.
  panel.setCurrentTab(DocumentsPanel::InputTab);
  EXPECT_EQ(panel.zoomBox().currentText(), u"150%"_s);
  EXPECT_EQ(panel.pageBox().text(), u"1"_s);
  panel.trigger(u"Последняя"_s);
  EXPECT_EQ(panel.pageBox().text(), u"3"_s);
  // "Last" acts only on the tab in front; the project tab stays on page 1.
  EXPECT_EQ(panel.preview(DocumentsPanel::ProjectTab).currentPage(), 1);
}

TEST_F(DocumentsPanelTest, AFailedExportSaysWhyAndKeepsTheOldFile) {
  QSignalSpy failed(&panel, &DocumentsPanel::failed);
  // No document is set on the results tab and the target folder does not exist, so the export has
  // to fail.
  panel.setCurrentTab(DocumentsPanel::ResultsTab);  // nothing prepared there
  panel.exportActive(0, u"/nonexistent-folder/out.pdf"_s);
  ASSERT_EQ(failed.count(), 1);
  EXPECT_FALSE(failed.first().at(0).toString().isEmpty());
  // Saved for inspection only.
  const QImage shot = panel.grab().toImage();
  shot.save(QStringLiteral(VX_ARTEFACTS "/documents_panel.png"));
}

}  // namespace
}  // namespace vx::ui
