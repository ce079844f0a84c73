/*
 * Exercises the fan database dialog in its two modes: editing, built from the settings alone, and
 * selection, built from the settings and a project whose current working receives the chosen fan.
 * The base fixture copies the sample ".cl2" fans and one ".clr" fan into a temporary folder and
 * points DBPath there, so files are written only in that folder. Tests drive the dialog through
 * its accessors, its named widgets and message boxes answered by BoxAnswerer. They then check the
 * files on disk, the project table's fields, or a second dialog reading the same folder. Derived
 * fixtures add a working with a kept fan and a duct, or a working prepared for a calculation run.
 */
#include "ui/fan_database_dialog.h"

#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "ductfan/fan_editing.h"
#include "ductfan/fan_files.h"
#include "model/project_rules.h"
#include "support/project_fixture.h"
#include "support/reference_workings.h"
#include "ui/fan_suggestion_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/box_answerer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

using test::BoxAnswerer;

// Returns an empty array when the file cannot be opened, so comparing a missing file against saved
// bytes fails instead of stopping the test.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database folder holding the sample fans and one old ".clr" fan.
class FanDatabaseDialogTest : public test::ProjectFixture {
 protected:
  // Only files matching "*.cl2" come from the sample folder. An ASSERT here ends the test when any
  // copy fails, for instance when the target name already exists.
  void SetUp() override {
    const QDir sample(QStringLiteral(VX_SAMPLE_DB));
    for (const QString& name : sample.entryList({u"*.cl2"_s}, QDir::Files))
      ASSERT_TRUE(QFile::copy(sample.filePath(name), folder.filePath(name)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_FIXTURES "/Старый-5.clr"),
                            folder.filePath(u"Старый-5.clr"_s)));
    // DBPath must be set before any dialog is built, because every dialog here is constructed from
    // these settings.
    settings.DBPath = dir.path();
  }

  // Waiting for exposure lets painting, layout and messages queued after showing run before the
  // test reads them. An ASSERT inside a helper only returns from the helper, not from the test.
  void show(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }

  // Declared before folder, so the folder is built from a directory that already exists.
  QTemporaryDir dir;
  QDir folder{dir.path()};
  CoolerEditProperties settings;
};

// With the old ".clr" fan current, OK must give one legacy-file message, move that file into "OLD"
// and write the fan anew as ".cl2" under the same name.
TEST_F(FanDatabaseDialogTest, SaveWritesEveryFanAndMovesTheOldFiles) {
  FanDatabaseDialog dialog(settings);
  show(dialog);
  EXPECT_EQ(dialog.windowTitle(), u"Вентиляторы (редактирование БД)"_s);
  const int old = dialog.database().indexOfName(u"Старый-5"_s);
  ASSERT_GE(old, 0);
  dialog.setCurrentFan(old);
  // Collects the texts of the boxes shown while it lives, answering them with the named button.
  BoxAnswerer answer(u"OK"_s);
  dialog.okButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(answer.texts.size(), 1);
  // legacyFilesMessage(1, folder) builds the text expected for one converted file in this folder.
  EXPECT_EQ(answer.texts[0], legacyFilesMessage(1, folder));
  EXPECT_FALSE(folder.exists(u"Старый-5.clr"_s));
  EXPECT_TRUE(folder.exists(u"OLD/Старый-5.clr"_s));
  const CoolerStore converted = loadFanFile(folder.filePath(u"Старый-5.cl2"_s));
  EXPECT_EQ(converted.Name, u"Старый-5"_s);
  // The next opening sees that fan once.
  FanDatabaseDialog again(settings);
  // A fresh dialog on the same folder lists the name once, so the moved ".clr" is not read again
  // beside its ".cl2".
  EXPECT_EQ(again.database().names().count(u"Старый-5"_s), 1);
}

// Bytes that do not parse as a fan file must be reported once after the window appears, and the
// save must leave that file byte for byte as it was.
TEST_F(FanDatabaseDialogTest, AnUnreadableFileIsToldAndSurvivesTheSave) {
  const QByteArray broken = "битый файл";
  {
    QFile f(folder.filePath(u"Битый.cl2"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(broken);
  }
  BoxAnswerer answer(u"OK"_s);
  FanDatabaseDialog dialog(settings);
  show(dialog);
  // Told once the window is up; QTRY_COMPARE would only return on a timeout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.texts.isEmpty(); }, 5000));
  ASSERT_EQ(answer.texts.size(), 1);
  EXPECT_TRUE(answer.texts[0].contains(u"Битый.cl2"_s)) << answer.texts[0].toStdString();
  dialog.okButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(bytesOf(folder.filePath(u"Битый.cl2"_s)), broken);
}

// Drags point 1 of the first curve of Демо-6 twenty pixels up, then far above the view; the
// pressure follows the pixel, is clamped at MaxH, and reject leaves both the file and a fresh
// reading unchanged.
TEST_F(FanDatabaseDialogTest, ADraggedPointFollowsTheMouseAndCancelForgetsIt) {
  const QString file = folder.filePath(u"Демо-6.cl2"_s);
  const QByteArray before = bytesOf(file);
  FanDatabaseDialog dialog(settings);
  show(dialog);
  dialog.setCurrentFan(dialog.database().indexOfName(u"Демо-6"_s));
  dialog.setCurrentCurve(0);
  // The repaint lays out the chart, so chartGeometry below maps values to the pixels actually
  // drawn.
  dialog.chartView()->repaint();
  // A reference into the dialog's in-memory database, so curve shows the drag's edits without any
  // reload.
  CoolerCharacter& family = dialog.database().fans()[dialog.currentFan()].NormalCharacter;
  const CubeSpline& curve = family.Angles[0].Spline;
  // Three points or more make index 1 an inner point that has neighbours on both sides.
  ASSERT_GE(curve.count(), 3);
  const double q = curve.getX(1), h = curve.getY(1);
  // The same geometry is used both to place the press and to turn the target row back into a
  // pressure.
  const FanChartGeometry g = dialog.chartGeometry();
  const QPoint from = g.pixelOf(q, h);
  QWidget* view = dialog.chartView();
  QTest::mouseMove(view, from);
  EXPECT_TRUE(dialog.coordinateText().startsWith(u"Q = "_s));
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  // Screen y grows downward, so minus 20 pixels is a higher pressure.
  const QPoint to = from + QPoint(0, -20);
  // Built by hand so that its buttons report the left one as held during the move.
  QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  // The new pressure must equal hAt of the target row; Q may drift by at most one pixel's worth,
  // 1/kx.
  EXPECT_NEAR(curve.getY(1), g.hAt(to.y()), 1e-9);
  EXPECT_GT(curve.getY(1), h);
  EXPECT_NEAR(curve.getX(1), q, 1 / g.kx);

  // Beyond the top of the chart it stops at MaxH.
  QTest::mousePress(view, Qt::LeftButton, {}, to);
  // y = -100 is above the top of the view.
  const QPoint above(to.x(), -100);
  QMouseEvent far(QEvent::MouseMove, above, view->mapToGlobal(above), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(view, &far);
  QTest::mouseRelease(view, Qt::LeftButton, {}, above);
  EXPECT_DOUBLE_EQ(curve.getY(1), family.MaxH);

  // Rejecting drops the drag; the file keeps its bytes and a new dialog reads the old pressure h.
  dialog.reject();
  EXPECT_EQ(bytesOf(file), before);
  FanDatabaseDialog again(settings);
  const CoolerStore& reread = again.database().fans()[again.database().indexOfName(u"Демо-6"_s)];
  EXPECT_DOUBLE_EQ(reread.NormalCharacter.Angles[0].Spline.getY(1), h);
}

// Steps through a table of angle and speed inputs and a button each; every row gives the one
// expected box text, or none, and the curve count after it.
TEST_F(FanDatabaseDialogTest, CurvesAreAddedOnceAndRefusedWithTheirMessages) {
  FanDatabaseDialog dialog(settings);
  show(dialog);
  dialog.setCurrentFan(dialog.database().indexOfName(u"Демо-6"_s));
  CoolAngleList& curves = dialog.database().fans()[dialog.currentFan()].NormalCharacter.Angles;
  const int before = curves.count();
  auto* angle = dialog.findChild<QLineEdit*>(u"edAngle"_s);
  auto* speed = dialog.findChild<QLineEdit*>(u"edRotSpeed"_s);
  auto* add = dialog.findChild<QPushButton*>(u"AddAngleBtn"_s);
  auto* change = dialog.findChild<QPushButton*>(u"ChangeAngleBtn"_s);
  ASSERT_TRUE(angle && speed && add && change);
  const struct {
    QString angle, speed;
    QPushButton* button;
    // Also the key used to compare with answer.texts: an empty message expects an empty list.
    QString message;  // empty: accepted
    int curves;
  } steps[] = {
      {u"91"_s, u"1500"_s, add, texts::kBadAngle.toString(), before},
      {u"abc"_s, u"1500"_s, add, texts::kBadAngle.toString(), before},
      {u"5"_s, u"-1"_s, add, texts::kBadRotSpeed.toString(), before},
      {u"-10"_s, u"1500"_s, add, QString(), before + 1},
      {u"-10"_s, u"1500"_s, add, QString(), before + 1},  // selected, not doubled
      {u"-10"_s, u"2950"_s, change, texts::kCurveExists.toString().arg(-10).arg(2950), before + 1},
  };
  // Rows in order: 91 and "abc" are refused as bad angles, a speed of -1 as a bad speed, -10/1500
  // adds one curve, repeating it selects that curve, and the change to -10/2950 is refused with
  // kCurveExists holding -10 and 2950.
  for (const auto& s : steps) {
    // A new answerer per step, so texts holds only that step's boxes.
    BoxAnswerer answer(u"OK"_s);
    angle->setText(s.angle);
    speed->setText(s.speed);
    s.button->click();
    EXPECT_EQ(answer.texts, s.message.isEmpty() ? QStringList() : QStringList{s.message})
        << s.angle.toStdString();
    EXPECT_EQ(curves.count(), s.curves) << s.angle.toStdString();
  }
  // After the table the selected curve is the one the fourth row added.
  const CoolAngle& selected = curves[dialog.currentCurve()];
  EXPECT_EQ(selected.Angle, -10);
  EXPECT_EQ(selected.RotSpeed, 1500);
}

// A working whose kept fan is Демо-6 at its first blade angle, with a duct.
class FanSelectionDialogTest : public FanDatabaseDialogTest {
 protected:
  // Puts Демо-6 into a new working at angle index 0 and gives it a parabolic duct through a chosen
  // point. Qr is the middle of the curve's Q range and Hr is 80% of the curve's pressure there;
  // the duct H = Hr/Qr²·x² over 21 points from 0 to 1.5 times the last Q passes through (Qr, Hr)
  // below the fan curve. Example: a curve over Q 2..10 gives Qr = 6, and the duct reaches Hr at x
  // = 6.
  void SetUp() override {
    FanDatabaseDialogTest::SetUp();
    FanDatabase db(dir.path());
    // Reads the fans from the temporary folder the base SetUp filled.
    db.reload({});
    kept = db.fans()[db.indexOfName(u"Демо-6"_s)];
    addNamed(NewRowKind::Working, u"Штрек 1"_s);
    project.table().edit();
    project.table().setValue(Field::CoolerStore, kept.saveToXml());
    project.table().setValue(Field::Fan, kept.Name);
    project.table().setValue(Field::ActiveCoolerAngle, 0);
    // The table already holds the XML from before build(); only the copy in kept is rebuilt here.
    CubeSpline& c = kept.NormalCharacter.Angles[0].Spline;
    c.build();
    // build() is called before value() reads the spline.
    const double Qr = (c.getX(0) + c.getX(c.count() - 1)) / 2;
    const double Hr = c.value(Qr) * 0.8;
    CubeSpline duct;
    for (int i = 0; i <= 20; ++i) {
      const double x = c.getX(c.count() - 1) * 1.5 * i / 20;
      duct.addPoint(x, Hr / (Qr * Qr) * x * x);
    }
    project.table().setValue(Field::PIPE_CHAR, duct.saveToXml());
    // The same point is written into Qv and hv, each scaled by its own factor.
    project.table().setValue(Field::Qv, Qr * 60);
    project.table().setValue(Field::hv, Hr * 0.980665);
    // post commits the edit, so later reads see stored values.
    project.table().post();
  }
  QVariant value(Field f) const { return project.table().value(f); }

  // A copy of the fan as loaded, used for the expected curve counts and angles.
  CoolerStore kept;
};

// Selection mode opens on the working's fan and angle and shows the duct crossing. OK writes the
// fan, the chosen angle index, its angle, a store with every curve and a 560×297 picture.
TEST_F(FanSelectionDialogTest, InsertWritesTheChoiceBack) {
  FanDatabaseDialog dialog(settings, project);
  show(dialog);
  EXPECT_EQ(dialog.windowTitle(), u"Вентиляторы (выбор)"_s);
  EXPECT_EQ(dialog.okButton()->text(), u"Вставить"_s);
  EXPECT_EQ(dialog.database().fans()[dialog.currentFan()].Name, u"Демо-6"_s);
  EXPECT_EQ(dialog.currentCurve(), 0);
  EXPECT_TRUE(dialog.crossingText().startsWith(u"Точка пересечения: Q = "_s))
      << dialog.crossingText().toStdString();
  const int last = kept.NormalCharacter.Angles.count() - 1;
  ASSERT_GT(last, 0);
  // The last curve is chosen so the written index differs from the one stored in SetUp.
  dialog.setCurrentCurve(last);
  ASSERT_TRUE(dialog.okButton()->isEnabled());
  dialog.okButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(value(Field::Fan).toString(), u"Демо-6"_s);
  EXPECT_EQ(value(Field::ActiveCoolerAngle).toInt(), last);
  EXPECT_EQ(value(Field::CoolerAngle).toInt(), kept.NormalCharacter.Angles[last].Angle);
  CoolerStore written;
  written.loadFromXml(value(Field::CoolerStore).toString());
  // last + 1 curves means every curve of kept was written, not just the chosen one.
  EXPECT_EQ(written.NormalCharacter.Angles.count(), last + 1);
  EXPECT_EQ(JpegPicture::fromBytes(value(Field::COOLCHARPIC).toByteArray()).toImage().size(),
            QSize(560, 297));
}

// Takes a snapshot of every field; after a curve change and reject, each field, the table's Browse
// state and the fan file must match it.
TEST_F(FanSelectionDialogTest, CancelLeavesTheWorkingAndTheFilesAsTheyWere) {
  std::vector<QVariant> before;
  for (Field f : allFields()) before.push_back(value(f));
  const QByteArray file = bytesOf(folder.filePath(u"Демо-6.cl2"_s));
  {
    FanDatabaseDialog dialog(settings, project);
    show(dialog);
    // A change of curve before reject, so there is something to discard.
    dialog.setCurrentCurve(1);
    dialog.reject();
  }
  size_t i = 0;
  for (Field f : allFields())
    EXPECT_EQ(value(f), before[i++]) << fieldName(f).toString().toStdString();
  EXPECT_EQ(project.table().state(), EditState::Browse);
  EXPECT_EQ(bytesOf(folder.filePath(u"Демо-6.cl2"_s)), file);
}

// Saves pictures of an editing dialog, a selection dialog and a dialog on a folder that was never
// created.
TEST_F(FanSelectionDialogTest, WindowsInBothModesArePictured) {
  settings.PipeCharColor = 0x0000FF;
  FanDatabaseDialog editing(settings);
  editing.setCurrentFan(editing.database().indexOfName(u"Демо-6"_s));
  show(editing);
  editing.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-fans-editing.png"));
  FanDatabaseDialog selection(settings, project);
  show(selection);
  selection.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-fans-selection.png"));
  // This subfolder is never created, so the dialog opens with no fans at all.
  settings.DBPath = QDir(dir.path()).filePath(u"пусто"_s);
  FanDatabaseDialog empty(settings);
  show(empty);
  // Even with no fans the dialog still builds its OK button.
  EXPECT_FALSE(empty.okButton() == nullptr);
  empty.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-fans-empty.png"));
}

// A computed heading whose duty the sample fans meet in several ways.
class FanSuggestionDialogTest : public FanDatabaseDialogTest {
 protected:
  // Installs the calculation rules and adds one working, whose drive test::enterFittingDrive fills
  // from Демо-8 and 2.
  void SetUp() override {
    FanDatabaseDialogTest::SetUp();
    installCalculationRules(project);
    addNamed(NewRowKind::Working, u"Штрек"_s);
    project.table().edit();
    test::enterFittingDrive(project.table(), u"Демо-8"_s, 2);
    project.table().post();
  }
  // Runs a full calculation with the fan folder set to the temporary one; the prompts' single
  // answer is No. Returns only whether the run succeeded.
  bool run() {
    Protocol protocol;
    Doc doc;
    CalcSettings calc;
    calc.fanDatabaseFolder = dir.path();
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, {}, {}, calc).success;
  }
};

// Taking a suggestion of another scheme rescales the fans to it, and the
// inserted choice computes to the point the list promised.
TEST_F(FanSuggestionDialogTest, ASuggestionTakenIsWhatTheRunComputes) {
  // Takes the first suggestion whose scheme is not 1, selects its row, inserts it, and then checks
  // that a real run gives exactly the Qvr and Hvr the list showed.
  FanDatabaseDialog dialog(settings, project);
  show(dialog);
  FanSuggestionList* list = dialog.suggestionList();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->suggestions().empty());
  // Rows of scheme 1 are skipped until the first one with several fans.
  int row = 0;
  while (row < static_cast<int>(list->suggestions().size()) &&
         list->suggestions()[static_cast<size_t>(row)].scheme == 1)
    ++row;
  ASSERT_LT(row, static_cast<int>(list->suggestions().size())) << "a scheme of several fans";
  const FanSuggestion taken = list->suggestions()[static_cast<size_t>(row)];
  // Selecting the row alone must switch the dialog's scheme, fan and curve.
  list->table().setCurrentCell(row, 0);
  EXPECT_EQ(dialog.schemeCode(), taken.scheme);
  EXPECT_EQ(dialog.database().fans()[dialog.currentFan()].Name, taken.fan);
  EXPECT_EQ(dialog.currentCurve(), taken.curve);
  dialog.okButton()->click();
  // Commits the values the insert wrote before they are read back.
  project.table().post();
  EXPECT_EQ(project.table().value(Field::COOLING_SCHEME_CODE).toInt(), taken.scheme);
  EXPECT_EQ(project.table().value(Field::Fan).toString(), taken.fan);

  ASSERT_TRUE(run());
  // Exact equality: the list's point must be the very numbers the run stores.
  EXPECT_EQ(project.table().value(Field::Qvr).toDouble(), taken.Qvr);
  EXPECT_EQ(project.table().value(Field::Hvr).toDouble(), taken.Hvr);
}

// With TIPTRUB cleared the working cannot be computed, so the list stays empty and a visible label
// explains why.
TEST_F(FanSuggestionDialogTest, AWorkingThatCannotBeComputedSaysWhy) {
  project.table().edit();
  project.table().setValue(Field::TIPTRUB, QString());
  project.table().post();
  FanDatabaseDialog dialog(settings, project);
  show(dialog);
  EXPECT_TRUE(dialog.suggestionList()->suggestions().empty());
  bool told = false;
  for (QLabel* label : dialog.suggestionList()->findChildren<QLabel*>())
    told |= label->isVisible() && label->text().startsWith(u"Исходные данные выработки"_s);
  EXPECT_TRUE(told);
}

// A fan rising to 260 mm at 6 m³/s: on a steep duct it works left of that
// maximum, on a flat one right of it.
TEST_F(FanDatabaseDialogTest, AnUnstableWorkingPointIsRinged) {
  // The curve is H = 260 − 10(q − 6)² for q from 3 to 8 in steps of 0.25, peaking at 260 when q =
  // 6.
  CoolerStore humped;
  humped.Name = u"Горб"_s;
  humped.NormalCharacter.setLimit(2, 10);
  humped.NormalCharacter.setLimit(3, 1);
  humped.NormalCharacter.setLimit(5, 300);
  humped.NormalCharacter.setLimit(6, 50);
  CoolAngle& curve = humped.NormalCharacter.Angles[humped.NormalCharacter.Angles.addAngle(0)];
  for (double q = 3; q <= 8; q += 0.25) curve.Spline.addPoint(q, 260 - 10 * (q - 6) * (q - 6));
  saveFanFile(humped, folder);

  // Rebuilds the project as one working with the humped fan and the duct H = s·q², opens the
  // selection dialog and counts chart pixels that are exactly qRgb(200, 0, 0). For s = 10, 10q² =
  // 260 − 10(q − 6)² gives q² − 6q + 5 = 0, so q = 5, left of the peak. For s = 5 it gives q = 4 +
  // √(16 − 20/3) ≈ 7.05, right of it.
  const auto ringPixels = [&](double steepness) {
    project.reset();
    addNamed(NewRowKind::Working, u"Штрек"_s);
    project.table().edit();
    project.table().setValue(Field::Fan, humped.Name);
    project.table().setValue(Field::CoolerStore, humped.saveToXml());
    project.table().setValue(Field::ActiveCoolerAngle, 0);
    CubeSpline duct;
    for (double q = 0.25; q <= 10; q += 0.25) duct.addPoint(q, steepness * q * q);
    project.table().setValue(Field::PIPE_CHAR, duct.saveToXml());
    project.table().post();
    FanDatabaseDialog dialog(settings, project);
    show(dialog);
    const QImage chart = dialog.chartView()->grab().toImage();
    int ring = 0;
    for (int y = 0; y < chart.height(); ++y)
      for (int x = 0; x < chart.width(); ++x) ring += chart.pixel(x, y) == qRgb(200, 0, 0);
    // Only the steep case is saved as a picture.
    if (steepness > 8) chart.save(QStringLiteral(VX_ARTEFACTS "/fan_chart_unstable_point.png"));
    return ring;
  };
  EXPECT_GT(ringPixels(10), 10) << "meets the curve at 5 m³/s";
  EXPECT_EQ(ringPixels(5), 0) << "meets it at 7.05 m³/s";
}

}  // namespace
}  // namespace vx::ui
