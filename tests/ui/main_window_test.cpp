/*
 * Tests MainWindow against an INI-format QSettings kept in a temporary folder. Covered are:
 * settings written on close but not on a cancelled close, grid layout kept only within one
 * version, a calculated example filling the three previews, the tree's confirmation questions,
 * protocol double-clicks leading to a working and row, and F1 on each panel. Boxes are answered by
 * BoxAnswerer. Tests that changed the project clear its modified flag at the end, so the window's
 * own close does not stop on the save question.
 */
#include "ui/main_window.h"

#include "model/grid_rows.h"
#include "ui/documents_panel.h"
#include "ui/help_service.h"
#include "ui/parameter_grid.h"
#include "ui/parameter_grid_model.h"
#include "ui/project_tree_model.h"
#include "ui/tree_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "support/box_answerer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

using test::BoxAnswerer;

class MainWindowTest : public ::testing::Test {
 protected:
  // Created on first use and then reused, so windows and the checks after them share one settings
  // object on one file.
  QSettings& store() {
    if (!store_)
      store_ = std::make_unique<QSettings>(dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat);
    return *store_;
  }
  QTemporaryDir dir;
  std::unique_ptr<QSettings> store_;
};

// A modified project makes close ask; Отмена keeps the window open and writes nothing. Answering
// Нет closes it, and the version, width and DBPath are written.
TEST_F(MainWindowTest, SettingsAreWrittenWhenTheWindowClosesAndNotWhenTheCloseIsCancelled) {
  {
    MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without the modified flag, close would not ask the question at all.
    window.project().setModified(true);
    {
      BoxAnswerer cancel(u"Отмена"_s);
      EXPECT_FALSE(window.close());
      ASSERT_EQ(cancel.texts.size(), 1);
      EXPECT_EQ(cancel.texts[0], u"Текущий проект не сохранен. Сохранить?"_s);
    }
    EXPECT_FALSE(store().contains(u"CurrentVersion"_s)) << "a cancelled close writes nothing";
    BoxAnswerer no(u"Нет"_s);
    EXPECT_TRUE(window.close());
  }
  // Read after the window's scope has ended, so everything written on close is visible.
  EXPECT_EQ(store().value(u"CurrentVersion"_s).toString(), programVersion());
  EXPECT_TRUE(store().contains(u"Main/Width"_s));
  EXPECT_TRUE(store().contains(u"CoolerEditProps/DBPath"_s));
}

// Opens uchastok5.vnx with the sample fans, puts a working in front and calculates. The input and
// results previews then hold 3 pages each, and the project preview at least one once the offer is
// answered Да.
TEST_F(MainWindowTest, ACalculatedExampleFillsTheThreePreviews) {
  // Written before the window is built, so the window reads this path at start.
  store().setValue(u"CoolerEditProps/DBPath"_s, QStringLiteral(VX_SAMPLE_DB));
  MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
  window.resize(1280, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.openFile(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
  EXPECT_TRUE(window.windowTitle().contains(u"uchastok5.vnx - ВЕНТОРИКС - версия"_s))
      << window.windowTitle().toStdString();
  // With a working in front the run asks whether to prepare its document.
  const RowKey crossCut = window.project().table().findByName(u"Квершлаг 3 гор. -420 м"_s);
  // 0 is taken as no row of that name.
  ASSERT_NE(crossCut, 0u);
  window.project().table().setCurrent(crossCut);
  BoxAnswerer yes(u"Да"_s);
  window.calculate();
  EXPECT_EQ(window.documents().preview(DocumentsPanel::InputTab).pageCount(), 3);
  EXPECT_EQ(window.documents().preview(DocumentsPanel::ResultsTab).pageCount(), 3);
  EXPECT_GT(window.documents().preview(DocumentsPanel::ProjectTab).pageCount(), 0)
      << yes.texts.join(u" | "_s).toStdString();
  ASSERT_EQ(yes.texts.size(), 1);
  EXPECT_TRUE(yes.texts[0].startsWith(u"Расчет проведен успешно. Подготовить проект"_s));
  window.grab().save(QStringLiteral(VX_ARTEFACTS "/main_window.png"));
  window.documents().setCurrentTab(DocumentsPanel::ResultsTab);
  window.grab().save(QStringLiteral(VX_ARTEFACTS "/main_window_results.png"));
  // Cleared so that destroying the window asks nothing.
  window.project().setModified(false);
}

// Deleting in an empty project only informs. A new working opens its name editor at once. Copy and
// delete each ask one question, and only Да changes the row count. A paired working is offered
// only while a group is current.
TEST_F(MainWindowTest, TheTreeCommandsAskTheProgramsQuestionsAndDoOnlyWhatIsAnswered) {
  MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ProjectTable& table = window.project().table();
  {
    BoxAnswerer ok(u"ОК"_s);
    window.tree().deleteCurrent();
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts[0], u"Проект не содержит данных"_s);
  }
  // A new working is named in place at once.
  window.tree().add(NewRowKind::Working);
  auto* editor = window.tree().view().findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "the new row's name is not being edited";
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), u"Новая выработка 1"_s);
  EXPECT_EQ(window.project().text(Field::shtrek), u"Новая выработка 1"_s);
  // Focus returns to the view and events are handled before the menu is checked.
  window.tree().view().setFocus();
  QApplication::processEvents();

  // A paired working is offered only while a group is focused.
  QMenu* addMenu = nullptr;
  for (auto* b : window.tree().findChildren<QToolButton*>())
    if (b->text() == u"Добавить"_s) addMenu = b->menu();
  ASSERT_NE(addMenu, nullptr);
  // aboutToShow is emitted by hand so the menu updates its actions' enabled state without opening;
  // a menu lacking the action fails the test.
  const auto pairedOffered = [addMenu] {
    Q_EMIT addMenu->aboutToShow();
    for (QAction* a : addMenu->actions())
      if (a->text() == u"Спаренную выработку"_s) return a->isEnabled();
    ADD_FAILURE() << "no paired working in the add menu";
    return false;
  };
  EXPECT_FALSE(pairedOffered());

  // Cases run in order on one table, so rowsAfter carries over: 1, then 2 after the copy, then 1
  // after the delete.
  struct Case {
    const char* what;
    void (TreePanel::*command)();
    const char16_t* answer;
    const char16_t* question;
    size_t rowsAfter;
  } cases[] = {
      {"copy refused", &TreePanel::copyCurrent, u"Нет", u"Вставить копию текущей выработки?", 1},
      {"copy", &TreePanel::copyCurrent, u"Да", u"Вставить копию текущей выработки?", 2},
      {"delete refused", &TreePanel::deleteCurrent, u"Нет", u"Удалить текущую выработку?", 2},
      {"delete", &TreePanel::deleteCurrent, u"Да", u"Удалить текущую выработку?", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxAnswerer answerer(QString::fromUtf16(c.answer));
    (window.tree().*c.command)();
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts[0], QString::fromUtf16(c.question));
    EXPECT_EQ(answerer.captions[0], u"Предупреждение"_s);
    EXPECT_EQ(table.rowsInOrder().size(), c.rowsAfter);
  }
  // A new group becomes current and, with the view focused, makes the paired working available.
  window.tree().add(NewRowKind::Group);
  window.tree().view().setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(window.project().currentIsGroup());
  EXPECT_TRUE(pairedOffered());
  window.project().setModified(false);
}

// Calculates oshibki.vnx, puts another working in front, then double-clicks the first protocol
// line whose link names a known grid row. The working, the tree's current row, the grid's row and
// the focus must all follow the link.
TEST_F(MainWindowTest, ADoubleClickOnAnErrorLineLeadsToItsWorkingAndRow) {
  store().setValue(u"CoolerEditProps/DBPath"_s, QStringLiteral(VX_SAMPLE_DB));
  MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
  window.resize(1280, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(window.openFile(QStringLiteral(VX_EXAMPLES "/oshibki.vnx")));
  {
    BoxAnswerer no(u"Нет"_s);
    window.calculate();
  }
  int errorLine = -1;
  const auto& entries = window.protocol().entries();
  // The loop stops at the first entry whose link names a row findGridRow knows.
  for (size_t i = 0; i < entries.size() && errorLine < 0; ++i)
    if (entries[i].link && findGridRow(entries[i].link->row)) errorLine = static_cast<int>(i);
  ASSERT_GE(errorLine, 0) << "the example has an error line with a row";
  const ErrorLink link = *entries[static_cast<size_t>(errorLine)].link;
  // Another working in front first, so that the click must change it.
  for (RowKey key : window.project().table().rowsInOrder())
    if (window.project().table().storedValue(key, Field::shtrek).toString() != link.workingName) {
      window.project().table().setCurrent(key);
      break;
    }

  // The boxes of the run took the activation away.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QListView& list = window.protocolList();
  const QModelIndex line = list.model()->index(errorLine, 0);
  list.scrollTo(line);
  const QPoint at = list.visualRect(line).center();
  // A plain click first, then the double-click, as from a real mouse.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);

  EXPECT_EQ(window.project().text(Field::shtrek), link.workingName);
  const QModelIndex inTree = window.tree().view().currentIndex();
  EXPECT_EQ(window.tree().model().keyOf(inTree), window.project().table().current());
  // Both sides pass through findGridRow, so the same grid row matches whichever form the names
  // take.
  EXPECT_EQ(findGridRow(window.grid().currentGridRow()), findGridRow(link.row));
  EXPECT_EQ(QApplication::focusWidget(), &window.grid());
  window.project().setModified(false);
}

// Each panel's F1 must open its own page; opening the example first puts a working in front, so
// the grid can take the focus.
TEST_F(MainWindowTest, F1OnAPanelShowsItsPage) {
  MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A working in front: the grid takes the focus.
  ASSERT_TRUE(window.openFile(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
  struct Case {
    QWidget* focused;
    const char* page;
  } cases[] = {
      {&window.tree().view(), "topic-165.html"},
      {&window.protocolList(), "topic-107.html"},
      {&window.grid(), "topic-179.html"},
      {&window.documents().activePreview(), "topic-169.html"},
  };
  for (const Case& c : cases) {
    // The main window is activated before each key so F1 goes to it and not to the help window the
    // previous case opened.
    window.activateWindow();
    QTest::keyClick(c.focused, Qt::Key_F1);
    ASSERT_NE(window.help().browser(), nullptr);
    EXPECT_EQ(window.help().browser()->currentPage().toStdString(), c.page);
  }
}

// The grid's open categories come back while the version stays; a new
// version, or a first start, opens with every category closed.
TEST_F(MainWindowTest, TheGridLayoutFollowsTheVersionRule) {
  // Builds a window, notes whether the parent category of SECHVSVETU is open, optionally opens it,
  // then closes the window, which writes the layout. Calls in order: first start, closed and then
  // opened; same version, still open; after CurrentVersion is set to "0.0.1", closed again.
  const auto technologyOpen = [this](bool expand) {
    MainWindow window(store(), QStringLiteral(VX_HELP_DIR));
    const QModelIndex technology = window.grid().gridModel().indexOfRow(u"SECHVSVETU").parent();
    const bool open = window.grid().isExpanded(technology);
    if (expand) window.grid().expand(technology);
    EXPECT_TRUE(window.close());
    return open;
  };
  EXPECT_FALSE(technologyOpen(true)) << "a first start has every category closed";
  EXPECT_TRUE(technologyOpen(false)) << "the same version keeps the layout";
  store().setValue(u"CurrentVersion"_s, u"0.0.1"_s);
  EXPECT_FALSE(technologyOpen(false)) << "another version forgets it";
}

}  // namespace
}  // namespace vx::ui
