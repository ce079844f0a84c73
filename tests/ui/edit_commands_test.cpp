/*
 * Checks the undo and redo actions of a full MainWindow: their place in the Edit menu and on the
 * toolbar, texts that name the last step, Ctrl+Z in an open grid editor undoing only the typing,
 * and undo of an add emptying the tree and clearing the modified mark. Settings go to an ini file
 * in a temporary folder.
 */
#include "ui/edit_commands.h"

#include "ui/documents_panel.h"
#include "ui/main_window.h"
#include "ui/parameter_grid.h"
#include "ui/parameter_grid_model.h"
#include "ui/tree_panel.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

class EditCommandsTest : public ::testing::Test {
 protected:
  // The window must be active for key clicks to reach the grid and its editor.
  EditCommandsTest() {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Clears the modified flag so the window is torn down as unmodified.
  ~EditCommandsTest() override { window.project().setModified(false); }

  QStringList menuTitles() const {
    QStringList titles;
    // Ampersands mark mnemonics and are dropped before comparing.
    for (QAction* a : window.menuBar()->actions()) titles << a->text().remove(u'&');
    return titles;
  }
  QMenu* editMenu() const {
    for (QAction* a : window.menuBar()->actions())
      if (a->text().remove(u'&') == u"Правка"_s) return a->menu();
    return nullptr;
  }
  QVariant section() { return window.project().table().storedValue(working, Field::sechvsvetu); }

  QTemporaryDir dir;
  // Declared after dir and before window: the store needs the folder's path, and the window takes
  // the store.
  QSettings store{dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat};
  MainWindow window{store, QStringLiteral(VX_HELP_DIR)};
  // Set once the test has added its row.
  RowKey working = 0;
};

TEST_F(EditCommandsTest, TheEditMenuNamesTheStepsAndCtrlZUndoesAGridEdit) {
  EXPECT_EQ(menuTitles().mid(0, 3), (QStringList{u"Файл"_s, u"Правка"_s, u"Расчет"_s}));
  QMenu* menu = editMenu();
  ASSERT_NE(menu, nullptr);
  QAction& undo = window.edits().undoAction();
  QAction& redo = window.edits().redoAction();
  // The Edit menu holds exactly undo then redo.
  EXPECT_EQ(menu->actions(), (QList<QAction*>{&undo, &redo}));
  EXPECT_FALSE(undo.isEnabled());
  EXPECT_EQ(undo.text(), u"Отменить"_s);
  bool onToolbar = false;
  for (auto* button : window.documents().findChildren<QToolButton*>())
    onToolbar |= button->defaultAction() == &undo;
  EXPECT_TRUE(onToolbar);

  window.commands().add(NewRowKind::Working);
  // post stores the new row; current() then gives its key.
  window.project().table().post();
  working = window.project().table().current();
  // Pending events are handled before the action texts are read.
  QApplication::processEvents();
  EXPECT_EQ(undo.text(), u"Отменить добавление «Новая выработка 1»"_s);
  EXPECT_TRUE(undo.isEnabled());
  const QVariant before = section();

  // Ctrl+Z in an open editor undoes the typing there, not a step.
  ParameterGrid& grid = window.grid();
  grid.expandAll();
  const QModelIndex at = grid.gridModel().indexOfRow(u"SECHVSVETU");
  ASSERT_TRUE(at.isValid());
  grid.setFocus();
  grid.setCurrentIndex(at);
  // Opens an editor on the section row; the QLineEdit found in the viewport is that editor.
  grid.edit(at);
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  const QString shown = editor->text();
  QTest::keyClicks(editor, u"7"_s);
  ASSERT_NE(editor->text(), shown);
  // Ctrl+Z inside the editor restores the editor's own text, and the added row stays.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), shown);
  EXPECT_EQ(window.project().table().current(), working) << "the added row is still there";

  editor->setText(u"14.5"_s);
  // Commits the text through the delegate, as closing the editor would, giving one undoable
  // change.
  grid.itemDelegate()->setModelData(editor, grid.model(), at);
  grid.closePersistentEditor(at);
  grid.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(undo.text(), u"Отменить изменение «Сечение в свету»"_s);

  // Ctrl+Z on the grid undoes the change, leaving the add as the next step to undo.
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(section(), before);
  EXPECT_EQ(redo.text(), u"Повторить изменение «Сечение в свету»"_s);
  EXPECT_EQ(undo.text(), u"Отменить добавление «Новая выработка 1»"_s);
  QTest::keyClick(&grid, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(section().toDouble(), 14.5);
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Shift+Z redoes, as Ctrl+Y does.
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(section().toDouble(), 14.5);
  // The asterisk in the title marks unsaved changes.
  EXPECT_TRUE(window.windowTitle().contains(u"* - "_s));

  // The tree follows the rows put back.
  QTreeView& tree = window.tree().view();
  // Two undos remove the change and then the add, leaving the tree empty and the title unmarked.
  undo.trigger();
  undo.trigger();
  EXPECT_EQ(tree.model()->rowCount(), 0);
  EXPECT_FALSE(window.windowTitle().contains(u"* - "_s)) << "back at the new project";
  // Redoing the add brings the row back under the same key.
  redo.trigger();
  ASSERT_EQ(tree.model()->rowCount(), 1);
  EXPECT_EQ(tree.model()->index(0, 0).data().toString(), u"Новая выработка 1"_s);
  EXPECT_EQ(window.project().table().current(), working);
}

}  // namespace
}  // namespace vx::ui
