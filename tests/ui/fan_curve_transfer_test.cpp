/*
 * Tests how FanDatabaseDialog copies, pastes, exports and imports the points of a fan curve. Each
 * test copies the sample .cl2 fans into a temporary folder and shows flow in m³/min, so a pasted
 * 90 is stored as 1.5. Pasting goes through the real clipboard and Ctrl+V on the point grid.
 * Refused input opens one message box and leaves the curve and the grid as they were. Other tests
 * check that a dialog opened with a project offers only copying and export, and that the transfer
 * buttons fit the window.
 */
#include "ui/fan_curve_transfer.h"

#include "ductfan/fan_files.h"
#include "support/box_answerer.h"
#include "support/project_fixture.h"
#include "ui/fan_database_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

using test::BoxAnswerer;
using Points = std::vector<std::pair<double, double>>;

// The spline's points as (x, y) pairs in index order, for comparing curves.
Points pointsOf(const CubeSpline& s) {
  Points p;
  for (int i = 0; i < s.count(); ++i) p.emplace_back(s.getX(i), s.getY(i));
  return p;
}

// The sample fans in a folder of their own, shown in m³/min and mm w.c. so
// that the flows pasted and read are converted.
class FanCurveTransferTest : public test::ProjectFixture {
 protected:
  void SetUp() override {
    const QDir sample(QStringLiteral(VX_SAMPLE_DB));
    for (const QString& name : sample.entryList({u"*.cl2"_s}, QDir::Files))
      ASSERT_TRUE(QFile::copy(sample.filePath(name), QDir(dir.path()).filePath(name)));
    // Pointing at the copy keeps saves in a test out of the sample folder.
    settings.DBPath = dir.path();
    settings.QDims = 1;
    settings.HDims = 1;
  }

  // Opens the window on Демо-6's curve `curve` with the points grid focused.
  void open(FanDatabaseDialog& dialog, int curve) {
    // The fan is chosen by name and the curve by index before the dialog is shown.
    dialog.setCurrentFan(dialog.database().indexOfName(u"Демо-6"_s));
    dialog.setCurrentCurve(curve);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The grid is found by its object name.
    grid = dialog.findChild<QTableWidget*>(u"PointGrid"_s);
    ASSERT_TRUE(grid);
    grid->setFocus();
  }

  static CoolAngleList& curves(FanDatabaseDialog& dialog) {
    // Returns a reference into the dialog's database, so a reference taken from it sees later
    // pastes.
    return dialog.database().fans()[dialog.currentFan()].NormalCharacter.Angles;
  }

  // Ctrl+V on the grid; a message box it opens is answered before it returns.
  void paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    // A box the paste opens is answered by a BoxAnswerer the caller has created.
    keyOnGrid(Qt::Key_V);
  }
  // A closed message box need not hand the focus back to the grid here.
  void keyOnGrid(Qt::Key key) {
    // Waits until the dialog is active again, so that the shortcut reaches the grid.
    grid->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid->window()));
    grid->setFocus();
    QTest::keyClick(grid, key, Qt::ControlModifier);
  }

  QTemporaryDir dir;
  CoolerEditProperties settings;
  QTableWidget* grid = nullptr;
};

TEST_F(FanCurveTransferTest, PastedPointsReplaceTheCurveAndBadOnesChangeNothing) {
  FanDatabaseDialog dialog(settings);
  open(dialog, 0);
  const CubeSpline& curve = curves(dialog)[0].Spline;
  {
    BoxAnswerer answer(u"OK"_s);
    // m³/min in either decimal separator, with the columns' titles.
    paste(u"Q\tH\n90\t300,5\n30.6\t412\n150\t120\n"_s);
    EXPECT_TRUE(answer.texts.isEmpty()) << answer.texts.join(u' ').toStdString();
  }
  const Points pasted = {{0.51, 412}, {1.5, 300.5}, {2.5, 120}};
  ASSERT_EQ(curve.count(), 3);
  for (int i = 0; i < 3; ++i) {
    // Compared within 1e-12, as dividing by 60 is inexact.
    EXPECT_NEAR(curve.getX(i), pasted[i].first, 1e-12);
    EXPECT_DOUBLE_EQ(curve.getY(i), pasted[i].second);
  }
  // The spline is built again after the paste.
  EXPECT_TRUE(curve.built());
  EXPECT_EQ(grid->rowCount(), 3);

  const struct {
    QString text;
    QString where;
  } refused[] = {
      {u"90\t300\nабв\t412\n"_s, u"Строка 2, столбец 1"_s},
      {u"90\t300\n"_s, u"Строка 1, столбец 1"_s},
      {u"90\t300\n90,0\t200\n"_s, u"Строка 2, столбец 1"_s},
      {u"90\t-300\n120\t200\n"_s, u"Строка 1, столбец 2"_s},
      {u"90\t300\t1\n120\t200\t1\n"_s, u"Строка 1, столбец 3"_s},
  };
  for (const auto& r : refused) {
    BoxAnswerer answer(u"OK"_s);
    paste(r.text);
    ASSERT_EQ(answer.texts.size(), 1) << r.text.toStdString();
    // The message opens with kCurvePasteFailed filled with that cell.
    EXPECT_TRUE(answer.texts[0].startsWith(texts::kCurvePasteFailed.toString().arg(r.where)))
        << answer.texts[0].toStdString();
    // The first pasted curve is still intact after each refusal.
    ASSERT_EQ(curve.count(), 3) << r.text.toStdString();
    EXPECT_NEAR(curve.getX(0), 0.51, 1e-12);
    EXPECT_EQ(grid->rowCount(), 3);
  }
}

TEST_F(FanCurveTransferTest, CopiedPointsPasteIntoAnotherCurveAsTheyWere) {
  FanDatabaseDialog dialog(settings);
  open(dialog, 0);
  ASSERT_GE(curves(dialog).count(), 2);
  const Points first = pointsOf(curves(dialog)[0].Spline);
  ASSERT_NE(first, pointsOf(curves(dialog)[1].Spline));
  // Cleared first, so text found after Ctrl+C shows that the copy wrote it.
  QApplication::clipboard()->clear();
  keyOnGrid(Qt::Key_C);
  ASSERT_FALSE(QApplication::clipboard()->text().isEmpty());
  dialog.setCurrentCurve(1);
  // Curve 0's copied points pasted into curve 1 must come back within a relative 1e-12 after the
  // round trip through m³/min.
  keyOnGrid(Qt::Key_V);
  const Points second = pointsOf(curves(dialog)[1].Spline);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(second[i].first, first[i].first, 1e-12 * first[i].first);
    EXPECT_NEAR(second[i].second, first[i].second, 1e-12 * first[i].second);
  }
}

TEST_F(FanCurveTransferTest, ImportedFileRestoresExportedCurvesAndOkSavesThem) {
  const QString csv = QDir(dir.path()).filePath(u"Демо-6.csv"_s);
  Points exported;
  {
    FanDatabaseDialog dialog(settings);
    open(dialog, 1);
    exported = pointsOf(curves(dialog)[1].Spline);
    // The first dialog closes at the end of this block, before the second one opens.
    ASSERT_TRUE(dialog.curveTransfer()->exportCsv(csv, true));
  }
  FanDatabaseDialog dialog(settings);
  open(dialog, 0);
  const int count = curves(dialog).count();
  // Curve 1 is spoiled, so the import must visibly restore it.
  replacePoints(curves(dialog)[1].Spline, {{1, 1}, {2, 1}});
  // The import keeps the number of curves, leaves curve 0 selected and the grid showing curve 0's
  // points.
  ASSERT_TRUE(dialog.curveTransfer()->importCsv(csv));
  EXPECT_EQ(curves(dialog).count(), count);
  EXPECT_EQ(dialog.currentCurve(), 0);
  EXPECT_EQ(grid->rowCount(), curves(dialog)[0].Spline.count());
  const Points restored = pointsOf(curves(dialog)[1].Spline);
  ASSERT_EQ(restored.size(), exported.size());
  for (size_t i = 0; i < exported.size(); ++i)
    EXPECT_NEAR(restored[i].first, exported[i].first, 1e-12 * exported[i].first);

  // A refused file names its line and leaves the fan as it was.
  QFile bad(QDir(dir.path()).filePath(u"плохой.csv"_s));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The message names row 2, column 1 of this file: the first data line after the title line, at
  // its first column.
  bad.write("Угол,Q,H\n95,1,2\n95,2,1\n");
  bad.close();
  {
    BoxAnswerer answer(u"OK"_s);
    EXPECT_FALSE(dialog.curveTransfer()->importCsv(bad.fileName()));
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_TRUE(answer.texts[0].contains(u"Строка 2, столбец 1: "_s))
        << answer.texts[0].toStdString();
  }
  // After the refusal the fan keeps its curve count.
  EXPECT_EQ(curves(dialog).count(), count);

  // OK writes the fan back to its .cl2 in the temporary folder; reloading it shows curve 1 with
  // the exported number of points.
  dialog.okButton()->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  const CoolerStore saved = loadFanFile(QDir(dir.path()).filePath(u"Демо-6.cl2"_s));
  EXPECT_EQ(saved.NormalCharacter.Angles[1].Spline.count(), static_cast<int>(exported.size()));
}

TEST_F(FanCurveTransferTest, SelectionOffersCopyAndExportOnly) {
  addNamed(NewRowKind::Working, u"Штрек 1"_s);
  // Opened with a project that holds a working, the grid offers only copying, import is hidden and
  // export stays enabled.
  FanDatabaseDialog dialog(settings, project);
  open(dialog, 0);
  QStringList offered;
  for (QAction* a : grid->actions()) offered << a->text();
  EXPECT_EQ(offered, QStringList{u"Копировать"_s});
  EXPECT_TRUE(dialog.findChild<QPushButton*>(u"ImportCsvBtn"_s)->isHidden());
  EXPECT_TRUE(dialog.findChild<QPushButton*>(u"ExportCsvBtn"_s)->isEnabled());
  const Points before = pointsOf(curves(dialog)[0].Spline);
  // Ctrl+V changes nothing here, and a direct pastePoints call returns false.
  paste(u"1\t2\n3\t4\n"_s);
  EXPECT_FALSE(dialog.curveTransfer()->pastePoints(u"1\t2\n3\t4\n"_s));
  EXPECT_EQ(pointsOf(curves(dialog)[0].Spline), before);
}

TEST_F(FanCurveTransferTest, EditingWindowWithTheTransferButtonsIsPictured) {
  FanDatabaseDialog dialog(settings);
  open(dialog, 0);
  // Neither button is cut short or pushed out of the window.
  for (const QString& name : {u"ExportCsvBtn"_s, u"ImportCsvBtn"_s}) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_TRUE(button);
    // Each button is at least as wide as its size hint and lies wholly inside the dialog.
    EXPECT_GE(button->width(), button->sizeHint().width()) << name.toStdString();
    const QRect inWindow(button->mapTo(&dialog, QPoint()), button->size());
    EXPECT_TRUE(dialog.rect().contains(inWindow)) << name.toStdString();
  }
  // Saved for inspection only.
  dialog.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-fans-transfer.png"));
}

}  // namespace
}  // namespace vx::ui
