/*
 * Exercises ParameterGrid, a tree view over the project table, by opening a row's delegate editor,
 * setting it, pushing its value through setModelData and reading the table back. The fixture
 * installs the table and shearer rules and loads two shearers. It then adds one working and posts
 * its name, and finally shows and expands the grid so that every row has an editor and a visual
 * rect. The tests check rule effects: rows that hide or show, read-only captions, refused values
 * reported through the failed signal, the dialogRequested signal on "FAN", and saving and
 * restoring the layout.
 */
#include "ui/parameter_grid.h"

#include "model/grid_state.h"
#include "model/jpeg_picture.h"
#include "model/project_commands.h"
#include "model/project_rules.h"
#include "model/record_date.h"
#include "model/shearer_rule.h"
#include "model/shearer_table.h"
#include "support/scripted_prompts.h"
#include "ui/parameter_grid_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

class ParameterGridTest : public ::testing::Test {
 protected:
  // The rules are installed before the working is added, so they are in force for every row the
  // tests touch.
  ParameterGridTest() {
    installProjectTableRules(project);
    installShearerRule(project, shearers);
    shearers.setRows({{u"ПКД-1"_s, 0.5, 1.2}, {u"ПКД-2"_s, 1.0, 2.5}});
    // The working is added through ProjectCommands, whose prompts are scripted, so no real message
    // box appears.
    commands.add(NewRowKind::Working);
    project.table().setValue(Field::shtrek, u"Штрек"_s);
    // Posting leaves the table in Browse, so each edit starts from a stored record.
    project.table().post();
    grid.resize(600, 900);
    grid.show();
    // EXPECT, not ASSERT, because googletest's fatal assertions cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Groups are expanded so that child rows are visible, can be edited and have a visual rect.
    grid.expandAll();
  }

  // Opens the row's editor, lets the test set it, and closes it with its
  // value taken, as leaving the editor does.
  template <class Editor>
  void editRow(QStringView row, const std::function<void(Editor&)>& set) {
    // The row is found by its field name and must be both present and shown. A hidden row would
    // not open an editor.
    const QModelIndex at = grid.gridModel().indexOfRow(row);
    ASSERT_TRUE(at.isValid()) << row.toString().toStdString();
    ASSERT_TRUE(grid.gridModel().isShown(at)) << row.toString().toStdString();
    grid.setCurrentIndex(at);
    grid.edit(at);
    // The editor may be set as the index widget or may only be a child of the viewport; the
    // fallback takes the first of that type.
    auto* editor = qobject_cast<Editor*>(grid.indexWidget(at));
    if (!editor) editor = grid.viewport()->findChild<Editor*>();
    ASSERT_NE(editor, nullptr) << "no editor on " << row.toString().toStdString();
    set(*editor);
    // The value is written explicitly before the editor closes, as committing on leaving the cell
    // would do.
    grid.itemDelegate()->setModelData(editor, grid.model(), at);
    grid.closePersistentEditor(at);
  }

  QVariant stored(Field f) const { return project.table().value(f); }

  // Members are built in declaration order, and commands and grid take references to the members
  // above them, so this order must hold.
  Project project;
  ShearerTable shearers;
  test::ScriptedPrompts prompts;
  ProjectCommands commands{project, prompts};
  ParameterGrid grid{project, shearers};
};

TEST_F(ParameterGridTest, TheModelIsASoundTree) {
  // Warning mode reports model faults as warnings instead of aborting, and the refresh is run
  // under that checker.
  QAbstractItemModelTester tester(&grid.gridModel(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  grid.refresh();
  EXPECT_GT(grid.gridModel().rowCount(), 5);
}

TEST_F(ParameterGridTest, EveryKindOfEditorStoresItsValue) {
  editRow<QLineEdit>(u"OBJED", [](QLineEdit& e) { e.setText(u"АО «Тест»"_s); });
  EXPECT_EQ(stored(Field::objed).toString(), u"АО «Тест»"_s);

  editRow<QPlainTextEdit>(u"DOC_NAME", [](QPlainTextEdit& e) { e.setPlainText(u"П Р О Е К Т\nВМП"_s); });
  EXPECT_EQ(stored(Field::DOC_NAME).toString(), u"П Р О Е К Т\nВМП"_s);

  editRow<QDateEdit>(u"DATA", [](QDateEdit& e) { e.setDate(QDate(2026, 3, 1)); });
  // The date is stored as a day count, and dateFromDayCount turns it back into a QDate.
  EXPECT_EQ(dateFromDayCount(stored(Field::data).toDouble()), QDate(2026, 3, 1));

  // Table 7.1 (while the working is driven by blasting, which shows it).
  editRow<QComboBox>(u"KOEFOBVODN", [](QComboBox& e) { e.setCurrentIndex(3); });
  // The fourth entry of the coefficient list stores 0.15.
  EXPECT_EQ(stored(Field::KOEFOBVODN).toDouble(), 0.15);

  editRow<QComboBox>(u"SREDSTVAPROVED", [](QComboBox& e) { e.setCurrentText(u"Комбайн"_s); });
  EXPECT_EQ(stored(Field::SREDSTVAPROVED).toString(), u"Комбайн"_s);
  // The table is already back in Browse, so this choice is posted without leaving the row.
  EXPECT_EQ(project.table().state(), EditState::Browse) << "the means of driving posts at once";

  // The shearer's productivity follows its code and cannot be typed.
  editRow<QComboBox>(u"TIPKOMBAYNA", [](QComboBox& e) { e.setCurrentIndex(1); });
  EXPECT_EQ(stored(Field::tipkombayna).toString(), u"ПКД-2"_s);
  EXPECT_EQ(stored(Field::proizvodkomb).toDouble(), 2.5);
  EXPECT_FALSE(grid.gridModel().flags(grid.gridModel().indexOfRow(u"PROIZVODKOMB")) &
               Qt::ItemIsEditable);

  // setEditText types into the editable combo, so the stored text need not be an entry of the
  // list.
  editRow<QComboBox>(u"TIPTRUB", [](QComboBox& e) { e.setEditText(u"особый"_s); });
  EXPECT_EQ(stored(Field::TIPTRUB).toString(), u"особый"_s) << "the duct list takes typed text";

  editRow<QComboBox>(u"COOLING_SCHEME_CODE", [](QComboBox& e) { e.setCurrentIndex(3); });
  // Index 3 stores code 4, so the codes run one above the list index.
  EXPECT_EQ(stored(Field::COOLING_SCHEME_CODE).toInt(), 4);

  // This row's editor is a plain widget that holds radio buttons; the one labelled "1.1" is
  // checked.
  editRow<QWidget>(u"KOEFREGUL", [](QWidget& e) {
    for (auto* radio : e.findChildren<QRadioButton*>())
      if (radio->text() == u"1.1"_s) radio->setChecked(true);
  });
  EXPECT_EQ(stored(Field::KOEFREGUL).toDouble(), 1.1);

  editRow<QLineEdit>(u"SECHVSVETU", [](QLineEdit& e) { e.setText(u"14.5"_s); });
  EXPECT_EQ(stored(Field::sechvsvetu).toDouble(), 14.5);

  // A check box is clicked, not edited.
  const QModelIndex diesel = grid.gridModel().indexOfRow(u"USE_DISEL");
  // The check state goes straight through the model with no editor, as a click on the box would.
  ASSERT_TRUE(grid.model()->setData(diesel, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(stored(Field::USE_DISEL).toInt(), 1);
  EXPECT_TRUE(grid.gridModel().isShown(grid.gridModel().indexOfRow(u"CALC_DISEL")))
      << "the diesel rows show at once";

  // A picture is stored at once.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  // The picture row's own check is set before the picture is stored.
  ASSERT_TRUE(grid.model()->setData(grid.gridModel().indexOfRow(u"PRINT_SCHEME"), Qt::Checked,
                                    Qt::CheckStateRole));
  ASSERT_TRUE(grid.model()->setData(grid.gridModel().indexOfRow(u"SHTREKPIC"),
                                    QVariant::fromValue(JpegPicture::fromImage(picture))));
  // The picture is kept as a non-empty byte array, and the table is back in Browse at once.
  EXPECT_FALSE(stored(Field::SHTREKPIC).toByteArray().isEmpty());
  EXPECT_EQ(project.table().state(), EditState::Browse);
}

TEST_F(ParameterGridTest, AValueThatIsRefusedLeavesTheOldOneAndSaysWhy) {
  // The spy collects every refusal text in the order the messages arrive.
  QSignalSpy failed(&grid, &ParameterGrid::failed);
  editRow<QLineEdit>(u"SECHVSVETU", [](QLineEdit& e) { e.setText(u"12"_s); });
  // A non-numeric text is refused, and the 12 stored just before remains.
  editRow<QLineEdit>(u"SECHVSVETU", [](QLineEdit& e) { e.setText(u"двенадцать"_s); });
  EXPECT_EQ(stored(Field::sechvsvetu).toDouble(), 12.0);
  editRow<QLineEdit>(u"DIAMETRTRUB", [](QLineEdit& e) { e.setText(u"0.7"_s); });
  // 0.7 is neither at most 0.5 nor one of the listed diameters, so nothing is stored and the field
  // stays invalid.
  EXPECT_FALSE(stored(Field::DIAMETRTRUB).isValid());
  // There are exactly two messages, one per refusal; the accepted 12 raises none.
  ASSERT_EQ(failed.count(), 2);
  EXPECT_EQ(failed.at(0).at(0).toString(), u"Значение \"двенадцать\" не является числом."_s);
  EXPECT_EQ(failed.at(1).at(0).toString(),
            u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!"_s);
}

TEST_F(ParameterGridTest, HiddenRowsAndCaptionsFollowTheRules) {
  const ParameterGridModel& model = grid.gridModel();
  // The parent is passed because rows are nested under groups, and isRowHidden is relative to the
  // parent.
  const auto hidden = [&](QStringView row) {
    const QModelIndex at = model.indexOfRow(row);
    return grid.isRowHidden(at.row(), at.parent());
  };
  EXPECT_TRUE(hidden(u"TIPKOMBAYNA"));
  EXPECT_FALSE(hidden(u"MASSAVVPOUGLU"));
  // Choosing the shearer as the means of driving swaps which of the two rows is shown.
  ASSERT_TRUE(grid.model()->setData(model.indexOfRow(u"SREDSTVAPROVED"), u"Комбайн"_s));
  EXPECT_FALSE(hidden(u"TIPKOMBAYNA"));
  EXPECT_TRUE(hidden(u"MASSAVVPOUGLU"));
  // A read-only row by a rule shows its caption in blue.
  const QModelIndex productivity = model.indexOfRow(u"PROIZVODKOMB").siblingAtColumn(0);
  EXPECT_TRUE(productivity.data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(model.indexOfRow(u"SECHVSVETU").siblingAtColumn(0).data(Qt::ForegroundRole).isValid());
}

TEST_F(ParameterGridTest, TheLayoutComesBackAsItWasLeft) {
  grid.collapseAll();
  // The group of SECHVSVETU is its parent, and only that group is expanded before saving.
  const QModelIndex technology = grid.gridModel().indexOfRow(u"SECHVSVETU").parent();
  grid.expand(technology);
  grid.setColumnWidth(0, 250);
  const QByteArray layout = grid.saveLayout();
  grid.expandAll();
  grid.setColumnWidth(0, 100);
  // Restoring brings back both which groups are expanded and the first column's width.
  grid.restoreLayout(layout);
  EXPECT_TRUE(grid.isExpanded(technology));
  EXPECT_FALSE(grid.isExpanded(grid.gridModel().indexOfRow(u"SHTREK").parent()));
  EXPECT_EQ(grid.columnWidth(0), 250);
  // Bytes in another shape leave the width at 250.
  grid.restoreLayout("not a layout");  // another shape changes nothing harmful
  EXPECT_EQ(grid.columnWidth(0), 250);
}

TEST_F(ParameterGridTest, TheDotsOfARowAskForItsDialog) {
  QSignalSpy requested(&grid, &ParameterGrid::dialogRequested);
  const QModelIndex fan = grid.gridModel().indexOfRow(u"FAN");
  grid.scrollTo(fan);
  grid.setCurrentIndex(fan);
  // Return on "FAN" asks for its dialog instead of editing it. The mouse click 4 pixels inside the
  // cell's right edge hits the dots and asks a second time.
  QTest::keyClick(&grid, Qt::Key_Return);
  const QRect cell = grid.visualRect(fan);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
  ASSERT_EQ(requested.count(), 2);
  EXPECT_EQ(requested.at(0).at(0).toString(), u"FAN"_s);
  EXPECT_EQ(requested.at(1).at(0).toString(), u"FAN"_s);
  // Another row's Enter edits it, and asks for nothing.
  grid.setCurrentIndex(grid.gridModel().indexOfRow(u"SECHVSVETU"));
  QTest::keyClick(&grid, Qt::Key_Return);
  // The count stays at 2.
  EXPECT_EQ(requested.count(), 2);
}

}  // namespace
}  // namespace vx::ui
