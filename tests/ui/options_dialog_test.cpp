/*
 * Exercises OptionsDialog through its own widgets and checks what it writes back into the
 * CoolerEditProperties record it was built on. Each test copies kStored into a local record and
 * builds a dialog on it by reference. It then edits the folder box or the colour box and closes
 * the dialog by OK, Cancel, Escape or accept(). Finally it compares the record, which changes only
 * when the dialog is accepted. The colour and file dialogs opened from inside are modal, so each
 * one is answered by a zero-delay QTimer that must be armed before the click that opens it; the
 * timer fires inside that dialog's event loop.
 */
#include "ui/options_dialog.h"

#include "model/help_topics.h"
#include "ui/help_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Clicks the first push button whose text matches exactly. A missing button is a non-fatal
// failure, so the test goes on and its later expectations show what did not happen.
void press(OptionsDialog& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == text) {
      b->click();
      return;
    }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// setCurrentIndex does not emit activated, which Qt raises only for user choices. The signal is
// emitted by hand so the dialog reacts as to a real pick, which is how "Другой цвет..." opens the
// colour dialog. The ASSERT ends only this helper, not the test.
void chooseColour(OptionsDialog& dialog, const QString& name) {
  const int index = dialog.colourBox()->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  dialog.colourBox()->setCurrentIndex(index);
  Q_EMIT dialog.colourBox()->activated(index);
}

// The two unit fields are both 1, and OK must leave them untouched.
const CoolerEditProperties kStored{u"/srv/вентиляторы"_s, 1, 1, 0x00FF0000};  // blue

TEST(OptionsDialog, OkStoresTheFolderAndTheColourAndKeepsTheUnits) {
  CoolerEditProperties settings = kStored;
  OptionsDialog dialog(settings);
  dialog.show();
  EXPECT_EQ(dialog.folderBox()->text(), kStored.DBPath);
  EXPECT_EQ(dialog.colourBox()->currentText(), u"Синий"_s);
  dialog.folderBox()->setText(u"/home/user/БД"_s);
  chooseColour(dialog, u"Красный"_s);
  press(dialog, u"ОК"_s);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Red is stored as 0x000000FF, so the red component sits in the low byte; the units are still 1
  // and 1.
  EXPECT_EQ(settings, (CoolerEditProperties{u"/home/user/БД"_s, 1, 1, 0x000000FF}));
}

TEST(OptionsDialog, CancelLeavesTheRecordAsItWas) {
  // Each pass builds a fresh record and dialog, so the Escape pass cannot see what the Cancel pass
  // changed.
  for (const bool byEscape : {false, true}) {
    CoolerEditProperties settings = kStored;
    OptionsDialog dialog(settings);
    dialog.show();
    dialog.folderBox()->setText(u"/elsewhere"_s);
    chooseColour(dialog, u"Желтый"_s);
    if (byEscape)
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else
      press(dialog, u"Отмена"_s);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings, kStored);
  }
}

// Every entry stores its own value and shows again as itself; a colour
// that is not listed passes through unchanged.
TEST(OptionsDialog, EveryColourComesBackAsTheEntryItWasChosenAs) {
  // The listed values are collected so that duplicates can be found. With two equal values, the
  // reverse lookup on reopening could show the wrong name.
  std::vector<quint32> values;
  for (const ChartColourChoice& c : chartColourChoices()) {
    CoolerEditProperties settings = kStored;
    {
      // The dialog lives in its own scope and is destroyed before "again" is built from the stored
      // value.
      OptionsDialog dialog(settings);
      chooseColour(dialog, c.name);
      dialog.accept();
    }
    EXPECT_EQ(settings.PipeCharColor, c.value) << c.name.toStdString();
    OptionsDialog again(settings);
    EXPECT_EQ(again.colourBox()->currentText(), c.name);
    values.push_back(c.value);
  }
  std::sort(values.begin(), values.end());
  // After sorting, adjacent_find returns end only if no two neighbours are equal, that is, if
  // every value is distinct.
  EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end()) << "two entries alike";

  CoolerEditProperties settings = kStored;
  settings.PipeCharColor = 0x00123456;
  OptionsDialog dialog(settings);
  // 0x00123456 reads as red 0x56 = 86, green 0x34 = 52 and blue 0x12 = 18, so an unlisted value is
  // named by its components, low byte first.
  EXPECT_EQ(dialog.colourBox()->currentText(), u"Другой (86, 52, 18)"_s);
  dialog.accept();
  EXPECT_EQ(settings.PipeCharColor, 0x00123456u);
}

// "Другой цвет..." asks for any colour; the box keeps one entry for it, and
// a colour dialog cancelled leaves the entry that was chosen.
TEST(OptionsDialog, AnotherColourIsPickedInTheColourDialog) {
  // The first case stores 0x001E140A for (10, 20, 30): red 10 = 0x0A in the low byte, green 20 =
  // 0x14, blue 30 = 0x1E. The second case cancels and keeps 0x00123456.
  struct Case {
    QColor picked;  // invalid: the colour dialog is cancelled
    QString shown;
    quint32 stored;
  } cases[] = {
      {QColor(10, 20, 30), u"Другой (10, 20, 30)"_s, 0x001E140Au},
      {QColor(), u"Другой (86, 52, 18)"_s, 0x00123456u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    CoolerEditProperties settings = kStored;
    settings.PipeCharColor = 0x00123456;  // already one of the user's own
    OptionsDialog dialog(settings);
    const int entries = dialog.colourBox()->count();
    // The timer fires once the colour dialog's modal loop runs. Its ASSERT leaves only the lambda;
    // a missing dialog still fails the test.
    QTimer::singleShot(0, [&] {
      auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(colours, nullptr);
      if (!c.picked.isValid()) return colours->reject();
      colours->setCurrentColor(c.picked);
      colours->accept();
    });
    chooseColour(dialog, u"Другой цвет..."_s);
    EXPECT_EQ(dialog.colourBox()->currentText(), c.shown);
    // The count is unchanged because the entry for the user's own colour is replaced, not added a
    // second time.
    EXPECT_EQ(dialog.colourBox()->count(), entries);
    dialog.accept();
    EXPECT_EQ(settings.PipeCharColor, c.stored);
  }
}

// "Не выбран" is the default colour, black: the value the settings start with.
TEST(OptionsDialog, NotChosenStoresTheDefaultBlack) {
  CoolerEditProperties settings = kStored;
  OptionsDialog dialog(settings);
  chooseColour(dialog, u"Не выбран"_s);
  dialog.accept();
  // A default-constructed record supplies the value that "Не выбран" must store.
  EXPECT_EQ(settings.PipeCharColor, CoolerEditProperties{}.PipeCharColor);
  EXPECT_EQ(settings.pipeCharColour(), QColor(Qt::black));

  OptionsDialog fresh(settings);
  EXPECT_EQ(fresh.colourBox()->currentText(), u"Не выбран"_s);
}

// The units cannot be seen or changed, and come back as they went in.
TEST(OptionsDialog, TheUnitGroupsLieBelowTheVisiblePartAndAreDisabled) {
  // Pressure takes the value of units and flow takes 1 - units, so a swap between the two groups
  // would show as a failure.
  for (const quint8 units : {0, 1}) {
    CoolerEditProperties settings{u"/db"_s, units, static_cast<quint8>(1 - units), 0};
    const CoolerEditProperties before = settings;
    OptionsDialog dialog(settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (QGroupBox* group : {dialog.pressureUnits(), dialog.flowUnits()}) {
      EXPECT_FALSE(group->isEnabled());
      // A y position at or below the dialog's height puts the group outside the visible client
      // area.
      EXPECT_GE(group->y(), dialog.height()) << group->title().toStdString();
    }
    const auto hButtons = dialog.pressureUnits()->findChildren<QRadioButton*>();
    const auto qButtons = dialog.flowUnits()->findChildren<QRadioButton*>();
    ASSERT_EQ(hButtons.size(), 2);
    ASSERT_EQ(qButtons.size(), 2);
    // The radio buttons are indexed by the unit value, in the order findChildren returns them.
    EXPECT_TRUE(hButtons[units]->isChecked());
    EXPECT_TRUE(qButtons[1 - units]->isChecked());
    press(dialog, u"ОК"_s);
    EXPECT_EQ(settings, before);
  }
}

TEST(OptionsDialog, TheBrowseButtonStartsAtTheFolderAndPutsTheChosenOneIntoTheBox) {
  QTemporaryDir dir;
  // Cyrillic folder names make the test cover non-ASCII paths in both the file dialog and the line
  // edit.
  ASSERT_TRUE(QDir(dir.path()).mkpath(u"старая"_s));
  ASSERT_TRUE(QDir(dir.path()).mkpath(u"новая"_s));
  CoolerEditProperties settings = kStored;
  settings.DBPath = dir.filePath(u"старая"_s);
  OptionsDialog dialog(settings);
  dialog.show();
  QString startedAt;
  // This answers the modal file dialog. It records where the dialog started, then moves it to
  // "новая" and accepts.
  QTimer::singleShot(0, [&] {
    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(files, nullptr);
    startedAt = files->directory().absolutePath();
    files->setDirectory(dir.filePath(u"новая"_s));
    static_cast<QDialog*>(files)->accept();
  });
  dialog.browseButton()->click();
  EXPECT_EQ(startedAt, dir.filePath(u"старая"_s));
  // The box shows the chosen folder with native separators.
  EXPECT_EQ(dialog.folderBox()->text(), QDir::toNativeSeparators(dir.filePath(u"новая"_s)));
  EXPECT_EQ(settings.DBPath, dir.filePath(u"старая"_s));  // only OK stores it
}

TEST(OptionsDialog, HasAFixedBorderItsHelpPageAndOpensOverTheMainWindow) {
  QMainWindow window;
  // The window lies wholly on the test screen, so centring the dialog over it is not clipped.
  window.setGeometry(40, 30, 700, 500);  // inside the 800 × 600 test screen
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  CoolerEditProperties settings = kStored;
  OptionsDialog dialog(settings, &window);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(HelpService::topicOf(dialog.folderBox()), kHelpOptions);
  // The centres may differ by at most 4 pixels, measured as |dx| + |dy|, to allow for frame
  // rounding.
  EXPECT_LE((dialog.frameGeometry().center() - window.frameGeometry().center()).manhattanLength(),
            4);
  EXPECT_EQ(dialog.windowTitle(), u"Настройки"_s);
  // A screenshot is saved into the directory given by VX_ARTEFACTS.
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-options.png")));
}

}  // namespace
}  // namespace vx::ui
