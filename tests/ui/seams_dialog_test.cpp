/*
 * Exercises SeamsDialog, which edits the seams crossed by the current working, shown as grid
 * columns with one column per seam. The fixture builds a cross-cut in the Donets basin with two
 * seams loaded without derived values, and another working with one seam of its own. It marks the
 * project unmodified and calculated so that the dialog's own effects on both flags can be seen.
 * The dialog's placement goes into an INI-format QSettings file in a temporary folder. The helpers
 * type through the grid's own line-edit editor and click tool buttons by part of their text.
 * Message boxes are answered by BoxAnswerer.
 */
#include "ui/seams_dialog.h"

#include "calc/derived_inputs.h"
#include "model/project_texts.h"
#include "support/project_fixture.h"
#include "ui/seams_grid_model.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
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

// A cross-cut in the Donets basin with the seams "k7" and "k5", a second
// cross-cut with a seam of its own, saved and calculated.
class SeamsDialogTest : public test::ProjectFixture {
 protected:
  void SetUp() override {
    installCalculationRules(project);
    // "Квершлаг 2" is added first, and only its ID is kept, to tell its seams apart.
    other = intOf(addNamed(NewRowKind::Working, u"Квершлаг 2"_s), Field::ID);
    cut = addNamed(NewRowKind::Working, u"Квершлаг 1"_s);
    id = intOf(cut, Field::ID);
    project.table().edit();
    // The driving method and the basin set here are what the calculation rules read for the seams.
    project.table().setValue(Field::SPOSOBPROVED, texts::kCrossCut.toString());
    project.table().setValue(Field::POOL, u"Донецкий"_s);
    project.table().post();
    SeamTable& seams = project.seams();
    for (const QString& name : {u"k7"_s, u"k5"_s}) {
      const SeamKey key = seams.append(id);
      LoadingScope loading(project);  // as a file gives them: no derived values yet
      seams.setValue(key, BedField::BED_NAME, name);
      seams.setValue(key, BedField::VIHODLETUCHIH, 24.0);
      seams.setValue(key, BedField::VLAZHNOSTUGLA, 5.0);
      seams.setValue(key, BedField::ZOLNOSTUGLA, 10.0);
      seams.setValue(key, BedField::METANONOSNOST, 18.0);
    }
    // The other working's seam is set outside a LoadingScope.
    seams.setValue(seams.append(other), BedField::BED_NAME, u"a1"_s);
    project.table().setCurrent(cut);
    // With these flags reset, a later true "modified" and false "calculated" can only come from
    // the dialog.
    project.setModified(false);
    project.setCalculated(true);
  }

  QSettings& store() {
    // The settings object is made on first use, and it is declared after dir, so it is destroyed
    // before the folder is removed.
    if (!store_)
      store_ = std::make_unique<QSettings>(dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat);
    return *store_;
  }
  QVariant stored(int position, BedField field) const {
    // position indexes the working's seams as rowsOf returns them, with k5 at 0 and k7 at 1.
    return project.seams().value(project.seams().rowsOf(id)[static_cast<size_t>(position)], field);
  }
  // Types into a cell through the grid's own editor.
  static void type(SeamsDialog& dialog, BedField field, int seam, const QString& text) {
    // columnOfSeam maps a seam position to its grid column; column 0 holds the captions.
    const QModelIndex at = dialog.gridModel().indexOf(field, SeamsGridModel::columnOfSeam(seam));
    QTreeView& grid = dialog.grid();
    grid.setCurrentIndex(at);
    grid.edit(at);
    // Editors closed before wait hidden for their deletion.
    QLineEdit* editor = nullptr;
    // The last visible line edit is taken, since editors closed earlier stay as hidden children
    // until they are deleted.
    for (QLineEdit* e : grid.findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    // keyClicks types as a user would, so the text stays in the editor until it is committed.
    QTest::keyClicks(editor, text);
  }
  static void click(SeamsDialog& dialog, const QString& startsWith) {
    for (QToolButton* b : dialog.findChildren<QToolButton*>())
      if (b->text().contains(startsWith)) {
        // A disabled button fails here instead of doing nothing silently.
        ASSERT_TRUE(b->isEnabled()) << startsWith.toStdString();
        b->click();
        return;
      }
    FAIL() << "no button " << startsWith.toStdString();
  }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> store_;
  RowKey cut = 0;
  int id = 0;
  int other = 0;
};

TEST_F(SeamsDialogTest, OpeningRecomputesTheWorkingsSeamsAndAppliesItsRules) {
  SeamsDialog dialog(project, store());
  EXPECT_EQ(dialog.windowTitle(), u"Пересекаемые пласты"_s);
  SeamsGridModel& model = dialog.gridModel();
  // Three columns are the captions and the two seams.
  ASSERT_EQ(model.columnCount(), 3) << "two seams; the other working's stays out";
  EXPECT_EQ(model.index(0, 1).data().toString(), u"k5"_s);
  EXPECT_TRUE(project.isModified()) << "every seam was posted";
  EXPECT_FALSE(project.isCalculated());
  // Opening the dialog derived this residual content from the values that were loaded without it.
  EXPECT_DOUBLE_EQ(stored(0, BedField::OSTMETANONOSNOST).toDouble(), 2.34);

  // Donets basin: both residual contents are derived, blue and read-only.
  for (BedField f : {BedField::OSTMETANONOSNOST_G, BedField::OSTMETANONOSNOST}) {
    // Derived cells are drawn in this blue.
    EXPECT_EQ(model.indexOf(f, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0x1f, 0x4e, 0xd8));
    EXPECT_FALSE(model.flags(model.indexOf(f, 1)) & Qt::ItemIsEditable);
  }
  EXPECT_TRUE(model.flags(model.indexOf(BedField::METANONOSNOST_G, 1)) & Qt::ItemIsEditable);
  // Natural content: no analogue, both contents per working mass shown.
  auto& grid = dialog.grid();
  // categoryIndex and the other rows sit at the top level, so the parent is the root.
  EXPECT_TRUE(grid.isRowHidden(model.categoryIndex().row(), {}));
  EXPECT_FALSE(grid.isRowHidden(model.indexOf(BedField::METANONOSNOST, 0).row(), {}));
  EXPECT_EQ(model.indexOf(BedField::Lu, 0).data(Qt::ToolTipRole).toString(),
            u"Расстояние от места полного обнажения ранее пересеченных пластов до забоя"_s);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-seams.png"));
  dialog.done(QDialog::Accepted);
}

TEST_F(SeamsDialogTest, AValueIsEditedPostedOrCancelledAndTheBoldFollowsTheEnteredContent) {
  SeamsDialog dialog(project, store());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  SeamsGridModel& model = dialog.gridModel();
  // A message box nobody expects is answered (and shows in the end).
  BoxAnswerer boxes(u"ОК"_s);

  // The number is formatted in the current locale so the decimal separator matches the editor's.
  type(dialog, BedField::MOSHNPLASTA, 1, QLocale().toString(1.75));
  click(dialog, u"Записать"_s);
  EXPECT_EQ(stored(1, BedField::MOSHNPLASTA).toDouble(), 1.75);
  EXPECT_EQ(dialog.seams().state(), EditState::Browse);

  type(dialog, BedField::MOSHNPLASTA, 1, u"3.5"_s);
  type(dialog, BedField::Lu, 1, u"12"_s);
  // Two cells have been typed without posting, so the table is still in Edit.
  EXPECT_EQ(dialog.seams().state(), EditState::Edit);
  click(dialog, u"Отменить"_s);
  EXPECT_EQ(stored(1, BedField::MOSHNPLASTA).toDouble(), 1.75);
  // Grid column 2 is seam 1, which shows the stored 1.75 again with two decimals.
  EXPECT_EQ(model.indexOf(BedField::MOSHNPLASTA, 2).data().toString(),
            QLocale().toString(1.75, 'f', 2));

  // The content entered is the one drawn bold; the other is derived.
  const auto bold = [&](BedField f) {
    return model.indexOf(f, 1).data(Qt::FontRole).value<QFont>().bold();
  };
  EXPECT_TRUE(bold(BedField::METANONOSNOST));
  // Entering 10 for seam 0 makes that content the bold one and derives the other as 8.5.
  type(dialog, BedField::METANONOSNOST_G, 0, u"10"_s);
  click(dialog, u"Записать"_s);
  EXPECT_TRUE(bold(BedField::METANONOSNOST_G));
  EXPECT_FALSE(bold(BedField::METANONOSNOST));
  EXPECT_DOUBLE_EQ(stored(0, BedField::METANONOSNOST).toDouble(), 8.5);

  // A text that is no number is refused with the program's message.
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u" | "_s).toStdString();
  type(dialog, BedField::Mvpr, 0, u"abc"_s);
  click(dialog, u"Записать"_s);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], u"Значение \"abc\" не является числом."_s);
  // The refused value leaves the field null.
  EXPECT_TRUE(stored(0, BedField::Mvpr).isNull());
  dialog.done(QDialog::Accepted);
}

TEST_F(SeamsDialogTest, ANewSeamBelongsToTheWorkingAndWhatIsTypedIsKeptOnClosing) {
  SeamsDialog dialog(project, store());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Inserting adds a fourth column and makes the new seam current.
  click(dialog, u"Вставить"_s);
  ASSERT_EQ(dialog.gridModel().columnCount(), 4);
  type(dialog, BedField::BED_NAME, dialog.seams().current(), u"k6"_s);
  // Closing with the value still in the editor: nothing typed is lost.
  dialog.done(QDialog::Accepted);
  QStringList names;
  for (SeamKey key : project.seams().rowsOf(id)) {
    names << project.seams().value(key, BedField::BED_NAME).toString();
    EXPECT_EQ(project.seams().value(key, BedField::PARENT_ID).toInt(), id);
  }
  // The names come back in order with k6 among them, and each seam carries the working's ID as its
  // parent.
  EXPECT_EQ(names, (QStringList{u"k5"_s, u"k6"_s, u"k7"_s}));
  EXPECT_EQ(project.seams().state(), EditState::Browse);
}

TEST_F(SeamsDialogTest, DeletingAsksAndDeletesOnlyOnYes) {
  SeamsDialog dialog(project, store());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Position 1 is k7.
  dialog.seams().setCurrent(1);
  {
    BoxAnswerer no(u"Нет"_s);
    // deleteSeam returns false when the answer is No.
    EXPECT_FALSE(dialog.deleteSeam());
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_EQ(no.texts[0], u"Удалить пласт \"k7\"?"_s);
    EXPECT_EQ(no.captions[0], u"Пересекаемые пласты"_s);
  }
  EXPECT_EQ(project.seams().rowsOf(id).size(), 2u);
  // The flag is cleared so the deletion must set it again.
  project.setModified(false);
  {
    BoxAnswerer yes(u"Да"_s);
    click(dialog, u"Удалить"_s);
    EXPECT_EQ(yes.texts.size(), 1);
  }
  EXPECT_EQ(project.seams().rowsOf(id).size(), 1u);
  EXPECT_EQ(stored(0, BedField::BED_NAME).toString(), u"k5"_s);
  // The other working's seam is untouched.
  EXPECT_EQ(project.seams().rowsOf(other).size(), 1u);
  EXPECT_TRUE(project.isModified());
  // Two columns remain: the captions and k5.
  EXPECT_EQ(dialog.gridModel().columnCount(), 2);
  dialog.done(QDialog::Accepted);
}

TEST_F(SeamsDialogTest, ThePlacementIsKeptUnderBeds) {
  {
    SeamsDialog dialog(project, store());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(700, 480);
    // Rejecting still saves the placement under the "Beds" group, and the scope destroys the
    // dialog before the store is read.
    dialog.reject();
  }
  EXPECT_EQ(store().value(u"Beds/Width"_s).toInt(), 700);
  EXPECT_EQ(store().value(u"Beds/Height"_s).toInt(), 480);
  EXPECT_TRUE(store().contains(u"Beds/Left"_s));
  EXPECT_TRUE(store().contains(u"Beds/Top"_s));
  // A window state of 0 means neither maximised nor minimised.
  EXPECT_EQ(store().value(u"Beds/WindowState"_s).toInt(), 0);
  SeamsDialog again(project, store());
  // A new dialog takes its size back from the store.
  EXPECT_EQ(again.size(), QSize(700, 480));
}

TEST_F(SeamsDialogTest, ActualContentShowsTheAnalogueAndHidesTheWorkingMassContents) {
  // Actual content in another basin shows the analogue category, hides both contents per working
  // mass, and makes the residual gas content editable.
  project.table().edit();
  project.table().setValue(Field::PRRASCHFAKTGAZ, texts::kActualContent.toString());
  project.table().setValue(Field::POOL, u"Другой"_s);
  project.table().post();
  SeamsDialog dialog(project, store());
  SeamsGridModel& model = dialog.gridModel();
  auto& grid = dialog.grid();
  EXPECT_FALSE(grid.isRowHidden(model.categoryIndex().row(), {}));
  EXPECT_TRUE(grid.isRowHidden(model.indexOf(BedField::METANONOSNOST, 0).row(), {}));
  EXPECT_TRUE(grid.isRowHidden(model.indexOf(BedField::OSTMETANONOSNOST, 0).row(), {}));
  EXPECT_TRUE(model.flags(model.indexOf(BedField::OSTMETANONOSNOST_G, 1)) & Qt::ItemIsEditable);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.grab().save(QStringLiteral(VX_ARTEFACTS "/dialog-seams-analogue.png"));
  dialog.done(QDialog::Accepted);
}

}  // namespace
}  // namespace vx::ui
