/*
 * Checks the prompt layer's wait window and yes/no questions, the default-extension rule for
 * chosen file names, and that Qt's built-in dialog texts load in Russian. The question test
 * answers each box from a zero-delay timer, because askYesNo and askYesNoCancel block until the
 * box closes.
 */
#include "ui/widget_prompts.h"

#include "ui/file_dialogs.h"
#include "ui/qt_translations.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

TEST(WidgetPrompts, TheWaitWindowShowsItsLineUntilHidden) {
  QMainWindow window;
  window.resize(900, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  WidgetPrompts prompts(&window);
  {
    // The panel keeps the wait window shown for its own scope; after the block none remains.
    WaitPanel wait(prompts, u"Пожалуйста подождите. Идет расчет проекта."_s);
    QWidget* shown = prompts.waitWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(shown)->text(),
              u"Пожалуйста подождите. Идет расчет проекта."_s);
    EXPECT_EQ(shown->size(), QSize(523, 43));
    shown->grab().save(QStringLiteral(VX_ARTEFACTS "/wait_window.png"));
  }
  EXPECT_EQ(prompts.waitWindow(), nullptr);
}

// The box answers as its buttons say; a box closed otherwise is Cancel.
TEST(WidgetPrompts, QuestionsAnswerWithTheButtonPressed) {
  struct Case {
    QString press;  // the button's text; empty: Escape
    bool withCancel;
    Answer answer;
  };
  const Case cases[] = {
      {u"Да"_s, false, Answer::Yes},
      {u"Нет"_s, false, Answer::No},
      {u"Отмена"_s, true, Answer::Cancel},
      {u""_s, true, Answer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press.toStdString());
    WidgetPrompts prompts(nullptr);
    QString caption;
    // A zero-delay timer runs inside the box's own event loop, after the ask call below has opened
    // the box.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      if (c.press.isEmpty()) {
        // Rejecting is how Escape or the window's close ends the box; it yields Cancel.
        box->reject();
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == c.press) b->click();
    });
    const Answer answer = c.withCancel
                              ? prompts.askYesNoCancel(MessageKind::Warning, u"Сохранить?"_s)
                              : prompts.askYesNo(MessageKind::Warning, u"Удалить?"_s);
    EXPECT_EQ(answer, c.answer);
    // MessageKind::Warning gives the caption "Предупреждение" for both kinds of question.
    EXPECT_EQ(caption, u"Предупреждение"_s);
  }
}

TEST(FileDialogs, AChosenNameGetsTheExtensionOnlyWhenTypedWithout) {
  struct Case {
    QString typed, extension, chosen;
  } cases[] = {
      {u"/home/a/участок"_s, u"vnx"_s, u"/home/a/участок.vnx"_s},
      {u"/home/a/участок.vnx"_s, u"vnx"_s, u"/home/a/участок.vnx"_s},
      {u"/home/a/участок.xml"_s, u"vnx"_s, u"/home/a/участок.xml"_s},
      {u"/home/a/сводка"_s, u"xlsx"_s, u"/home/a/сводка.xlsx"_s},
      {u"/home/a/участок"_s, QString(), u"/home/a/участок"_s},
      {QString(), u"vnx"_s, QString()},
  };
  // An extension is added only when the name has none; ".xml" stays, and an empty name or
  // extension leaves the input as it is.
  for (const Case& c : cases)
    EXPECT_EQ(withDefaultExtension(c.typed, c.extension), c.chosen) << c.typed.toStdString();
}

// Qt's own dialogs speak the program's language.
TEST(QtTranslations, QtsDialogTextsAreRussian) {
  QObject owner;
  // Returns false when Qt's Russian translation files cannot be loaded.
  ASSERT_TRUE(installRussianQtTexts(&owner)) << "Qt's Russian translations are not installed";
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Перейти к:");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Отмена");
}

}  // namespace
}  // namespace vx::ui
