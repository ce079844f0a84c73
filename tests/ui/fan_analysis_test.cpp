/*
 * Tests the stability note and the reach command. The note names the workings whose stored Qvr
 * lies left of their fan curve's maximum. Here that curve is one parabola peaking at 2 m³/s, and
 * the note changes whenever a row is stored. The reach command opens a ReachDialog for the current
 * working of an example project, is disabled for a group, and reports a missing fan in a message
 * box that BoxAnswerer answers.
 */
#include "ductfan/fan_store.h"
#include "model/project.h"
#include "ui/fan_analysis_commands.h"
#include "ui/main_window.h"
#include "ui/reach_dialog.h"
#include "ui/stability_note.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/box_answerer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// A fan whose only curve rises to 100 mm at 2 m³/s (120 m³/min) and falls
// after it.
QString humpedFan() {
  // One curve at angle 0, H = 100 − 25(q − 2)², sampled every 0.25 from 0 to 4; at q 1, H is 75.
  // It is returned as the XML the table stores.
  CoolerStore fan;
  fan.Name = u"Горбатый"_s;
  const int i = fan.NormalCharacter.Angles.addAngle(0);
  for (double q = 0; q <= 4; q += 0.25)
    fan.NormalCharacter.Angles[i].Spline.addPoint(q, 100 - 25 * (q - 2) * (q - 2));
  return fan.saveToXml();
}

// Adds and stores a row with the humped fan at angle position 0 and the given Qvr; the key of that
// row is returned.
RowKey addComputed(Project& project, const QString& name, double Qvr) {
  ProjectTable& t = project.table();
  t.append();
  t.setValue(Field::shtrek, name);
  t.setValue(Field::Fan, u"Горбатый"_s);
  t.setValue(Field::CoolerStore, humpedFan());
  t.setValue(Field::ActiveCoolerAngle, 0);
  t.setValue(Field::Qvr, Qvr);
  t.post();
  return t.current();
}

TEST(StabilityNote, NamesTheWorkingsLeftOfTheirMaximum) {
  Project project;
  StabilityNote note(project);
  // 90 m³/min is 1.5 m³/s, left of the peak at 2.
  addComputed(project, u"Штрек 1"_s, 90);  // left of 120: unstable
  addComputed(project, u"Штрек 2"_s, 150);
  // Rows added here are picked up by an explicit refresh.
  note.refresh();
  EXPECT_FALSE(note.isHidden());
  EXPECT_TRUE(note.text().startsWith(u"Рабочая точка в зоне неустойчивой работы"_s));
  EXPECT_TRUE(note.text().contains(u"\"Штрек 1\""_s));
  EXPECT_FALSE(note.text().contains(u"\"Штрек 2\""_s));

  // A run that moves the point right leaves nothing to say.
  project.table().setCurrent(project.table().findByName(u"Штрек 1"_s));
  project.table().edit();
  project.table().setValue(Field::Qvr, 130.0);
  project.table().post();
  note.refresh();
  EXPECT_TRUE(note.isHidden());

  addComputed(project, u"Штрек 3"_s, 60);
  note.refresh();
  EXPECT_FALSE(note.isHidden());
  // A row stored by itself (a fan chosen, a rename) shows at once.
  project.table().edit();
  project.table().setValue(Field::Qvr, 130.0);
  project.table().post();
  EXPECT_TRUE(note.isHidden());
  project.table().edit();
  project.table().setValue(Field::Qvr, 60.0);
  project.table().post();
  EXPECT_FALSE(note.isHidden());
  // reset empties the project, and the note hides.
  project.reset();
  EXPECT_TRUE(note.isHidden()) << "a new project has nothing to note";
}

class FanAnalysisWindowTest : public ::testing::Test {
 protected:
  FanAnalysisWindowTest() : store(dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat) {
    // Points the fan database at the sample fans before the window reads the settings.
    store.setValue(u"CoolerEditProps/DBPath"_s, QStringLiteral(VX_SAMPLE_DB));
  }
  QTemporaryDir dir;
  QSettings store;
};

TEST_F(FanAnalysisWindowTest, TheReachOfTheFocusedWorkingInADialog) {
  MainWindow window(store, QStringLiteral(VX_HELP_DIR));
  window.resize(1280, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.openFile(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
  QAction& reach = window.analysis().reachAction();

  ProjectTable& t = window.project().table();
  t.setCurrent(t.findByName(u"Спаренные штреки 7"_s));
  // The group row has no fan, so reach is disabled.
  EXPECT_FALSE(reach.isEnabled()) << "a group has no fan";
  t.setCurrent(t.findByName(u"Порожняковый штрек"_s));
  EXPECT_TRUE(reach.isEnabled());

  QString summary;
  // The dialog is modal, so trigger blocks. A zero timer runs inside the dialog's event loop,
  // keeps the first label's text, saves a picture and rejects the dialog, so trigger returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ReachDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->reach().limit);
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (summary.isEmpty()) summary = label->text();
    dialog->grab().save(QStringLiteral(VX_ARTEFACTS "/reach_dialog.png"));
    dialog->reject();
  });
  reach.trigger();
  EXPECT_TRUE(summary.startsWith(u"Вентилятор обеспечивает выработку воздухом до длины "_s))
      << summary.toStdString();
  // Showing the reach does not mark the project modified.
  EXPECT_FALSE(window.project().isModified()) << "asking changes nothing";
  EXPECT_TRUE(window.stabilityNote().isHidden()) << "the example's points are all stable";

  // A working without a fan: the reason goes to the error display.
  t.setCurrent(t.findByName(u"Порожняковый штрек"_s));
  t.edit();
  t.setValue(Field::Fan, QString());
  t.post();
  // Presses OK on the message box and records its text.
  test::BoxAnswerer ok(u"OK"_s);
  reach.trigger();
  ASSERT_EQ(ok.texts.size(), 1);
  EXPECT_EQ(ok.texts[0], u"Не выбран ВМП."_s);
  // Cleared so the window is torn down as unmodified.
  window.project().setModified(false);
}

}  // namespace
}  // namespace vx::ui
