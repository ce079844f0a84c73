/*
 * Drives the shearers reference dialog through its own widgets, as a user would, under a Russian
 * locale, and checks both the model's rows and what reaches the XML file in a temporary folder.
 * Each test builds a dialog on a read path and a write path, shows it, edits cells through the
 * table's editors with typeInto and type, and then closes it with reject or close. A Boxes object,
 * made before the call that opens message boxes, answers them from a polling timer and records
 * each one's caption, text and icon. This lets the closing question, error messages and refusals
 * be asserted in order. Where the file must stay as it was, the test answers "Нет" to the closing
 * question.
 */
#include "ui/shearers_dialog.h"

#include "support/locale_guard.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Answers the message boxes as they open, in order, with the buttons of the
// given texts ("" closes the box with Escape), and remembers what they said.
class Boxes {
 public:
  // What one box showed, recorded before it is answered.
  struct Seen {
    QString caption, text;
    QMessageBox::Icon icon;
  };

  // The timer fires inside whatever event loop is running, including a box's own exec(), so a box
  // is answered while the call that opened it is still blocked; that is why a Boxes must exist
  // before that call.
  explicit Boxes(std::deque<QString> answers = {}) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // QPointer clears itself when the box is deleted, so a later box at the same address still
      // counts as new, while a box still closing on the next tick is not answered twice.
      if (!box || box == last_) return;
      last_ = box;
      seen.push_back({box->windowTitle(), box->text(), box->icon()});
      // Once the queue is used up every further box gets "ОК", so a default-built Boxes simply
      // acknowledges messages.
      const QString answer = answers_.empty() ? u"ОК"_s : answers_.front();
      if (!answers_.empty()) answers_.pop_front();
      if (answer.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == answer) {
          b->click();
          return;
        }
      // An unexpected box fails the test and is closed with done(0), so the blocked call returns
      // instead of hanging the run.
      ADD_FAILURE() << "no button " << answer.toStdString() << " on " << box->text().toStdString();
      box->done(0);
    });
    timer_.start(10);
  }
  // Replaces the answers still queued, for boxes met after the first round of answers.
  void answer(std::deque<QString> answers) { answers_ = std::move(answers); }
  std::vector<Seen> seen;

 private:
  std::deque<QString> answers_;
  QTimer timer_;
  QPointer<QMessageBox> last_;
};

// Typed key by key, as QTest does for Latin letters only.
void typeInto(QWidget* widget, const QString& text) {
  // Each character is sent as event text with Key_unknown through synchronous sendEvent, so the
  // editor's text is complete on return and a length limit applies character by character.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

class ShearersDialogTest : public ::testing::Test {
 protected:
  // In most tests this one path serves for both reading and saving; it does not exist until
  // something writes it.
  QString file() const { return dir.filePath(u"harvesters.xml"_s); }
  QByteArray bytes() const {
    QFile f(file());
    // A missing file reads as an empty array, so "before" comparisons also hold when there was no
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void open(ShearersDialog& dialog) {
    dialog.show();
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  QToolButton* button(ShearersDialog& dialog, const QString& name) {
    auto* b = dialog.findChild<QToolButton*>(name);
    // EXPECT rather than ASSERT because ASSERT needs a void function; the message names the object
    // name looked for.
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
  }
  // Types into the cell through its editor and leaves the editor, as the
  // user does.
  void type(ShearersDialog& dialog, int row, int column, const QString& text) {
    QTableView* table = dialog.table();
    const QModelIndex at = table->model()->index(row, column);
    table->setCurrentIndex(at);
    // For the cell being edited, indexWidget returns the open editor, which is what the next line
    // relies on.
    table->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    // Without selecting first, the typed text would be inserted into the old value instead of
    // replacing it.
    editor->selectAll();
    typeInto(editor, text);
    // Return commits the editor's text to the model and closes the editor.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor's value is taken after the key
  }

  // Under this locale the comma is the decimal separator, so stored 0.5 is shown as "0,5".
  vx::test::LocaleGuard russian{QLocale(QLocale::Russian, QLocale::Russia)};
  // Each test gets its own empty folder, removed with the fixture.
  QTemporaryDir dir;
};

TEST_F(ShearersDialogTest, AListTypedIntoAnEmptyReferenceIsSavedToANewFile) {
  ShearersDialog dialog(file(), file());
  // The tester checks the model's signals and invariants on every change made during the test.
  QAbstractItemModelTester tester(dialog.model());
  open(dialog);
  EXPECT_EQ(dialog.model()->rowCount(), 0);
  EXPECT_EQ(dialog.windowTitle(), u"Комбайны"_s);

  button(dialog, u"insertButton"_s)->click();
  // The insert opens the code's editor at once.
  auto* code = qobject_cast<QLineEdit*>(dialog.table()->indexWidget(dialog.model()->index(0, 0)));
  ASSERT_NE(code, nullptr);
  typeInto(code, u"ПКД-5"_s);
  EXPECT_EQ(dialog.model()->mode(), ShearerEditModel::Mode::Insert);
  QTest::keyClick(code, Qt::Key_Return);
  QCoreApplication::processEvents();
  // The locale's comma and, on the next line, a point are both accepted as the decimal separator.
  type(dialog, 0, ShearerEditModel::PerfFromColumn, u"0,5"_s);
  type(dialog, 0, ShearerEditModel::PerfToColumn, u"1.5"_s);
  button(dialog, u"postButton"_s)->click();
  // Posting commits the new row and returns the model to Browse.
  EXPECT_EQ(dialog.model()->mode(), ShearerEditModel::Mode::Browse);
  EXPECT_EQ(dialog.model()->index(0, 1).data().toString(), u"0,5"_s);

  Boxes boxes({u"Да"_s});
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].caption, u"Запрос"_s);
  EXPECT_EQ(boxes.seen[0].text, u"Сохранить изменения в справочнике?"_s);
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
  EXPECT_EQ(loadShearerFile(file()), (std::vector<Shearer>{{u"ПКД-5"_s, 0.5, 1.5}}));
  // The file stores numbers with a point whatever the locale.
  EXPECT_TRUE(bytes().contains("PERF_FROM='0.5' PERF_TO='1.5'"));
}

TEST_F(ShearersDialogTest, EditsAndDeletionsReachTheFileAndARowBeingTypedIsPostedOnClosing) {
  // ПКД-3 has no PERF_TO.
  saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2}, {u"ПКД-2"_s, 1.0, 2.5}, {u"ПКД-3"_s, 1.0, {}}});
  ShearersDialog dialog(file(), file());
  open(dialog);
  ASSERT_EQ(dialog.model()->rowCount(), 3);
  dialog.table()->setCurrentIndex(dialog.model()->index(0, 0));
  button(dialog, u"deleteButton"_s)->click();  // no confirmation asked
  // After the first row is deleted, row 1 is the former third row ПКД-3, so 3,25 becomes its
  // missing PERF_TO.
  type(dialog, 1, ShearerEditModel::PerfToColumn, u"3,25"_s);
  EXPECT_EQ(dialog.model()->mode(), ShearerEditModel::Mode::Edit);  // not posted yet

  Boxes boxes({u"Да"_s});
  dialog.reject();
  // The pending edit is posted on closing without a box of its own.
  EXPECT_EQ(boxes.seen.size(), 1u);  // only the question
  EXPECT_EQ(loadShearerFile(file()),
            (std::vector<Shearer>{{u"ПКД-2"_s, 1.0, 2.5}, {u"ПКД-3"_s, 1.0, 3.25}}));
}

// However the dialog is closed, the question decides: the list is saved
// unless the answer is "Нет".
TEST_F(ShearersDialogTest, TheListIsSavedUnlessTheAnswerIsNo) {
  struct Case {
    QString answer;
    bool saved;
  } cases[] = {{u"Да"_s, true}, {u"Нет"_s, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    // The file is rewritten each round so both cases start from the same bytes.
    saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2}});
    const QByteArray before = bytes();
    ShearersDialog dialog(file(), file());
    open(dialog);
    type(dialog, 0, ShearerEditModel::CodeColumn, u"ПКД-1М"_s);
    button(dialog, u"postButton"_s)->click();
    Boxes boxes({c.answer});
    // close() goes through the close event rather than reject(), and the same question is asked.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(boxes.seen.size(), 1u);
    if (c.saved)
      EXPECT_EQ(loadShearerFile(file()), (std::vector<Shearer>{{u"ПКД-1М"_s, 0.5, 1.2}}));
    else
      EXPECT_EQ(bytes(), before);
  }
}

TEST_F(ShearersDialogTest, AFailedWriteShowsTheErrorAndKeepsTheDialogOpenUntilNo) {
  saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2}});
  // A folder that cannot be made: its parent is a file.
  const QString blocked = dir.filePath(u"файл/harvesters.xml"_s);
  QFile plain(dir.filePath(u"файл"_s));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  ShearersDialog dialog(file(), blocked);
  open(dialog);
  // "Да" to the closing question, "ОК" to the write error that follows.
  Boxes boxes({u"Да"_s, u"ОК"_s});
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[1].caption, u"Ошибка"_s);
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
  EXPECT_TRUE(boxes.seen[1].text.contains(u"harvesters.xml"_s)) << boxes.seen[1].text.toStdString();
  EXPECT_EQ(dialog.model()->rowCount(), 1);  // nothing the user had is lost

  // On the second close "Нет" closes without a further write, so only the question is added.
  boxes.answer({u"Нет"_s});
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(boxes.seen.size(), 3u);
}

TEST_F(ShearersDialogTest, ACodeIsAtMostTwentyCharacters) {
  ShearersDialog dialog(file(), file());
  open(dialog);
  button(dialog, u"insertButton"_s)->click();
  auto* code = qobject_cast<QLineEdit*>(dialog.table()->indexWidget(dialog.model()->index(0, 0)));
  ASSERT_NE(code, nullptr);
  const QString typed = u"КП-21-АБВГДЕЖЗИКЛМНОПРС"_s;  // 24 characters
  typeInto(code, typed);
  // The editor stops input at kShearerCodeLength (20) characters, so 20 of the 24 typed remain.
  EXPECT_EQ(code->text(), typed.left(kShearerCodeLength));
  QTest::keyClick(code, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.model()->rows()[0].code.size(), kShearerCodeLength);

  // Whatever bypasses the editor is refused, and the code stays.
  Boxes boxes;
  // A 21-character code set directly on the model is refused and its message is shown.
  EXPECT_FALSE(
      dialog.model()->setData(dialog.model()->index(0, 0), QString(21, u'Я'), Qt::EditRole));
  EXPECT_EQ(dialog.model()->rows()[0].code.size(), kShearerCodeLength);
  // qWaitFor lets the timer meet the box whether it opened during setData or afterwards.
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1; }));
  EXPECT_EQ(boxes.seen[0].text, u"Код комбайна не может быть длиннее 20 знаков."_s);
}

TEST_F(ShearersDialogTest, WhatIsNoNumberIsRefusedWithAMessageAndTheOldValueStays) {
  struct Case {
    QString typed;
    std::optional<double> stored;  // none: refused
  } cases[] = {
      {u"1,5"_s, 1.5},
      {u"1.5"_s, 1.5},
      {u" 2 "_s, 2.0},
      {u"abc"_s, std::nullopt},
      {u"1,2,3"_s, std::nullopt},
      {u"inf"_s, std::nullopt},
      {u"1e999"_s, std::nullopt},
  };
  // "1,5" and "1.5" both give 1.5, surrounding spaces are ignored, and text, two commas, infinity
  // and an overflowing exponent are refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2}});
    ShearersDialog dialog(file(), file());
    open(dialog);
    Boxes boxes;
    type(dialog, 0, ShearerEditModel::PerfToColumn, c.typed);
    if (c.stored) {
      EXPECT_EQ(dialog.model()->rows()[0].perfTo, c.stored);
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1; }));
      EXPECT_EQ(boxes.seen[0].text, u"Значение \"%1\" не является числом."_s.arg(c.typed));
      EXPECT_EQ(boxes.seen[0].caption, u"Ошибка"_s);
      EXPECT_EQ(dialog.model()->rows()[0].perfTo, 1.2);
      // The display returns to the old value in the locale's form.
      EXPECT_EQ(dialog.model()->index(0, 2).data().toString(), u"1,2"_s);
    }
    // Each round answers "Нет" so the file is rewritten only by saveShearerFile.
    boxes.answer({u"Нет"_s});
    dialog.reject();
  }
}

// The navigator's cancel gives a row back as it was, or drops a new one; a
// new row left untouched goes when another row is chosen.
TEST_F(ShearersDialogTest, CancelAndLeavingARowKeepTheListAsATableWould) {
  saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2}, {u"ПКД-2"_s, 1.0, 2.5}});
  ShearersDialog dialog(file(), file());
  QAbstractItemModelTester tester(dialog.model());
  open(dialog);
  ShearerEditModel& model = *dialog.model();
  const std::vector<Shearer> original = model.rows();

  // A typed, unposted change puts the row in Edit, which enables Cancel and disables Edit.
  type(dialog, 1, ShearerEditModel::CodeColumn, u"Другой"_s);
  EXPECT_TRUE(button(dialog, u"cancelButton"_s)->isEnabled());
  EXPECT_FALSE(button(dialog, u"editButton"_s)->isEnabled());
  button(dialog, u"cancelButton"_s)->click();
  EXPECT_EQ(model.rows(), original);

  dialog.table()->setCurrentIndex(model.index(1, 0));
  button(dialog, u"insertButton"_s)->click();
  EXPECT_EQ(model.rowCount(), 3);
  // The new row goes in before the current row 1, so ПКД-2 moves to row 2.
  EXPECT_EQ(model.editedRow(), 1);  // before the current row
  button(dialog, u"cancelButton"_s)->click();
  EXPECT_EQ(model.rows(), original);

  button(dialog, u"insertButton"_s)->click();
  // Choosing row 2, where ПКД-2 sits below the untouched new row, drops that row; ПКД-2 returns to
  // row 1.
  dialog.table()->setCurrentIndex(model.index(2, 0));
  EXPECT_EQ(model.rows(), original);
  EXPECT_EQ(model.currentRow(), 1);  // the row chosen, moved up
  EXPECT_FALSE(model.changed());

  // Down from the last row adds one at the end, and only one.
  QTest::keyClick(dialog.table(), Qt::Key_Down);
  QTest::keyClick(dialog.table(), Qt::Key_Down);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.mode(), ShearerEditModel::Mode::Insert);
  EXPECT_EQ(model.editedRow(), 2);
  EXPECT_EQ(model.currentRow(), 2);

  Boxes boxes({u"Нет"_s});
  dialog.reject();
}

TEST_F(ShearersDialogTest, AnUnreadableFileIsReportedAndNotReplacedByAnEmptyList) {
  QFile broken(file());
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // A truncated document that cannot be parsed.
  broken.write("<xml><s:Schema");
  broken.close();
  const QByteArray before = bytes();
  {
    // "ОК" for the load error, "Да" for the closing question.
    Boxes boxes({u"ОК"_s, u"Да"_s});
    ShearersDialog dialog(file(), file());
    // The load error is known right after construction; its box appears only once the dialog is
    // shown.
    EXPECT_FALSE(dialog.loadError().isEmpty());
    open(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1; }));
    EXPECT_EQ(boxes.seen[0].text, dialog.loadError());
    EXPECT_EQ(dialog.model()->rowCount(), 0);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    // "Да" is answered, yet the bytes stay, so an unread file is not overwritten with an empty
    // list.
    EXPECT_EQ(boxes.seen.size(), 2u);  // asked though nothing changed
    EXPECT_EQ(bytes(), before);
  }
  // A list the user made replaces it.
  Boxes boxes({u"ОК"_s, u"Да"_s});
  ShearersDialog dialog(file(), file());
  open(dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1; }));
  button(dialog, u"insertButton"_s)->click();
  auto* code = qobject_cast<QLineEdit*>(dialog.table()->indexWidget(dialog.model()->index(0, 0)));
  ASSERT_NE(code, nullptr);
  typeInto(code, u"ПКД-1"_s);
  // The row still being typed is posted on closing and saved with both performances empty.
  dialog.reject();
  EXPECT_EQ(loadShearerFile(file()), (std::vector<Shearer>{{u"ПКД-1"_s, {}, {}}}));
}

TEST_F(ShearersDialogTest, Picture) {
  saveShearerFile(file(), {{u"ПКД-1"_s, 0.5, 1.2},
                           {u"ПКД-2Т"_s, 0.8, 1.8},
                           {u"Демо-300 (тяжёлый)"_s, 1.5, 3.0},
                           {u"КП-21"_s, {}, 2.75}});
  ShearersDialog dialog(file(), file());
  open(dialog);
  type(dialog, 1, ShearerEditModel::PerfToColumn, u"1,9"_s);
  // VX_ARTEFACTS is a folder given at build time; the picture shows row 1 in edit.
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-shearers.png")));
  Boxes boxes({u"Нет"_s});
  dialog.reject();
}

}  // namespace
}  // namespace vx::ui
