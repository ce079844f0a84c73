/*
 * Tests SeamsOfWorking, an editable view over the seams table limited to one working, along with
 * the seam grid's row definitions and the dialog placement settings. The view keeps a current row
 * and an edit buffer. Insert, setValue and the table's rules work on the buffer, post writes it to
 * the table and re-sorts by name, and cancel throws it away. Moving the current row posts a typed
 * edit or drops an untouched new seam. The fixture logs each signal as a short token, so tests can
 * compare the exact order of inserts, removals and current-row moves.
 */
#include "model/seams_of_working.h"

#include "model/dialog_placement.h"
#include "model/errors.h"
#include "model/seam_grid.h"
#include "support/locale_guard.h"
#include "support/project_fixture.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A cross-cut with the seams "k5" and "k7", saved and calculated, and the
// seams of the list with every signal written down.
class SeamsOfWorkingTest : public test::ProjectFixture {
 protected:
  // Both workings get seams: k7 and k5 under the first and a1 under the second, so the view has to
  // filter by parent and sort by name.
  void SetUp() override {
    const RowKey cut = addNamed(NewRowKind::Working, u"Квершлаг 1"_s);
    id = intOf(cut, Field::ID);
    other = intOf(addNamed(NewRowKind::Working, u"Квершлаг 2"_s), Field::ID);
    for (const QString& name : {u"k7"_s, u"k5"_s})
      project.seams().setValue(project.seams().append(id), BedField::BED_NAME, name);
    project.seams().setValue(project.seams().append(other), BedField::BED_NAME, u"a1"_s);
    // The flags are set after the fixture's own edits, so each test starts from a saved,
    // calculated project and can detect the first change.
    project.setModified(false);
    project.setCalculated(true);
    list = std::make_unique<SeamsOfWorking>(project, id);
    QObject::connect(list.get(), &SeamsOfWorking::seamInserted,
                     [this](int p) { log << u"+"_s + QString::number(p); });
    QObject::connect(list.get(), &SeamsOfWorking::seamRemoved,
                     [this](int p) { log << u"-"_s + QString::number(p); });
    QObject::connect(list.get(), &SeamsOfWorking::seamChanged,
                     [this](int p) { log << u"~"_s + QString::number(p); });
    QObject::connect(list.get(), &SeamsOfWorking::seamsReset, [this] { log << u"reset"_s; });
    QObject::connect(list.get(), &SeamsOfWorking::currentChanged,
                     [this](int p) { log << u"@"_s + QString::number(p); });
  }

  QStringList names() const {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->value(i, BedField::BED_NAME).toString();
    return out;
  }
  QStringList storedNames(int parent) const {
    QStringList out;
    for (SeamKey key : project.seams().rowsOf(parent))
      out << project.seams().value(key, BedField::BED_NAME).toString();
    return out;
  }
  // A change makes the results stale: the project becomes modified and loses its calculated flag.
  void expectOutdated() const {
    EXPECT_TRUE(project.isModified());
    EXPECT_FALSE(project.isCalculated());
  }

  int id = 0;
  int other = 0;
  std::unique_ptr<SeamsOfWorking> list;
  QStringList log;
};

TEST_F(SeamsOfWorkingTest, ShowsOnlyItsWorkingsSeamsInNameOrder) {
  EXPECT_EQ(names(), (QStringList{u"k5"_s, u"k7"_s}));
  EXPECT_EQ(list->current(), 0);
  // other + 1 is a working with no seams, so this view is empty and its current row is -1.
  SeamsOfWorking none(project, other + 1);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(none.current(), -1);
  // Removing and posting on an empty view do nothing, which leaves the project unmodified.
  none.removeCurrent();  // nothing to delete
  none.post();
  EXPECT_FALSE(project.isModified());
}

TEST_F(SeamsOfWorkingTest, AnInsertedSeamBelongsToTheWorkingAndIsStoredOnlyWhenPosted) {
  list->setCurrent(1);
  log.clear();
  // Insert places the new row at the current position 1, pushing k7 down, and then makes the new
  // row current, hence +1 before @1.
  list->insert();
  EXPECT_EQ(log, (QStringList{u"+1"_s, u"@1"_s}));
  EXPECT_EQ(list->state(), EditState::Insert);
  EXPECT_EQ(list->value(1, BedField::PARENT_ID).toInt(), id);
  expectOutdated();
  // The table still holds only k5 and k7, because insert fills the buffer and not the table.
  EXPECT_EQ(storedNames(id).size(), 2) << "not stored before the post";

  list->setValue(1, BedField::BED_NAME, u"k6"_s);
  list->setValue(1, BedField::Lu, 12.5);
  // The flags are cleared again so that the check after post shows the post itself marks the
  // project.
  project.setModified(false);
  project.setCalculated(true);
  list->post();
  expectOutdated();
  EXPECT_EQ(list->state(), EditState::Browse);
  EXPECT_EQ(storedNames(id), (QStringList{u"k5"_s, u"k6"_s, u"k7"_s}));
  EXPECT_EQ(storedNames(other), QStringList{u"a1"_s});
  // Index 1 of the name-sorted rows is k6, the seam just posted.
  const Bed stored = project.seams().load(project.seams().rowsOf(id)[1]);
  EXPECT_EQ(stored.PARENT_ID, id);
  EXPECT_EQ(stored.Lu, 12.5);
}

TEST_F(SeamsOfWorkingTest, AnEmptyNewSeamIsPostedOnlyOnRequest) {
  // Moving away from a new seam nobody typed in drops it, as a table does.
  list->insert();
  // Moving away from an untouched new seam removes it instead of posting it.
  list->setCurrent(1);
  EXPECT_EQ(names(), (QStringList{u"k5"_s, u"k7"_s}));
  EXPECT_EQ(list->state(), EditState::Browse);
  list->insert();
  // An explicit post stores even an empty new seam, and its empty name sorts before k5.
  list->post();
  EXPECT_EQ(storedNames(id), (QStringList{u""_s, u"k5"_s, u"k7"_s}))
      << "a nameless seam is allowed";
}

TEST_F(SeamsOfWorkingTest, CancelRestoresAnEditAndDropsANewSeam) {
  list->setValue(0, BedField::MOSHNPLASTA, 1.5);
  list->post();
  // This is a second edit after a post, so cancel has a stored 1.5 to return to.
  list->setValue(0, BedField::MOSHNPLASTA, 2.5);
  list->setValue(0, BedField::BED_NAME, u"z9"_s);
  EXPECT_EQ(list->value(0, BedField::MOSHNPLASTA).toDouble(), 2.5) << "the buffer shows";
  list->cancel();
  EXPECT_EQ(list->state(), EditState::Browse);
  EXPECT_EQ(list->value(0, BedField::MOSHNPLASTA).toDouble(), 1.5);
  EXPECT_EQ(names(), (QStringList{u"k5"_s, u"k7"_s}));

  list->setCurrent(1);
  list->insert();
  list->setValue(1, BedField::BED_NAME, u"k6"_s);
  log.clear();
  list->cancel();
  EXPECT_EQ(log, (QStringList{u"-1"_s, u"@1"_s})) << "back to the seam current before";
  EXPECT_EQ(names(), (QStringList{u"k5"_s, u"k7"_s}));
  // The table holds three seams: k5, k7 and the other working's a1. The cancelled k6 never reached
  // it.
  EXPECT_EQ(project.seams().rowCount(), 3);
}

TEST_F(SeamsOfWorkingTest, EditingMarksTheProjectAtOnceAndPostingReordersByName) {
  // Renaming k5 to k8 changes only the buffer, so row 0 keeps its place until the post.
  list->setValue(0, BedField::BED_NAME, u"k8"_s);
  expectOutdated();
  EXPECT_EQ(names(), (QStringList{u"k8"_s, u"k7"_s})) << "the order follows the post";
  log.clear();
  list->post();
  // The post re-sorts the rows to k7, k8 and reports this with a reset signal instead of single
  // moves.
  EXPECT_EQ(names(), (QStringList{u"k7"_s, u"k8"_s}));
  EXPECT_EQ(list->current(), 1) << "the posted seam stays current";
  EXPECT_TRUE(log.contains(u"reset"_s));

  // Moving to another seam posts what was typed.
  list->setValue(1, BedField::Mvpr, 0.9);
  // Changing the current row posts the pending Mvpr edit of k8. rowsOf(id)[1] is k8 in name order.
  list->setCurrent(0);
  EXPECT_EQ(list->state(), EditState::Browse);
  EXPECT_EQ(project.seams().value(project.seams().rowsOf(id)[1], BedField::Mvpr).toDouble(), 0.9);
}

TEST_F(SeamsOfWorkingTest, DeletingRemovesTheCurrentSeamOnly) {
  list->setCurrent(1);
  log.clear();
  // Removing row 1 (k7) logs -1, and then current falls back to row 0.
  list->removeCurrent();
  EXPECT_EQ(log, (QStringList{u"-1"_s, u"@0"_s}));
  expectOutdated();
  EXPECT_EQ(storedNames(id), QStringList{u"k5"_s});
  EXPECT_EQ(storedNames(other), QStringList{u"a1"_s});

  // A seam being edited goes with its edit; a new one never reaches the table.
  list->insert();
  list->setValue(0, BedField::BED_NAME, u"k1"_s);
  // Removing a new seam only discards its buffer, so the table still holds k5 alone.
  list->removeCurrent();
  EXPECT_EQ(list->state(), EditState::Browse);
  EXPECT_EQ(storedNames(id), QStringList{u"k5"_s});
  list->setValue(0, BedField::BED_NAME, u"k0"_s);
  // This time the current seam is a stored k5 being edited, so removing it deletes it from the
  // table.
  list->removeCurrent();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->current(), -1);
  EXPECT_TRUE(storedNames(id).isEmpty());
}

TEST_F(SeamsOfWorkingTest, ReactionsOfTheTableWorkOnTheBufferAndGoWithACancel) {
  // A derived value, as the methane-content rule writes one.
  project.seams().addRule([](SeamTable& seams, SeamKey key, BedField changed) {
    if (changed != BedField::METANONOSNOST_G) return;
    seams.setValue(key, BedField::USE_Xg, 1);
    seams.setValue(key, BedField::METANONOSNOST,
                   seams.value(key, BedField::METANONOSNOST_G).toDouble() * 0.5);
  });
  list->setValue(0, BedField::METANONOSNOST_G, 10.0);
  // 10.0 times the rule's 0.5 gives the 5.0 read back from the buffer.
  EXPECT_EQ(list->value(0, BedField::METANONOSNOST).toDouble(), 5.0);
  EXPECT_EQ(list->value(0, BedField::USE_Xg).toInt(), 1);
  list->cancel();
  // The fixture's seams had no values, so cancel restores null rather than zero.
  EXPECT_TRUE(list->value(0, BedField::METANONOSNOST).isNull());
  EXPECT_TRUE(list->value(0, BedField::USE_Xg).isNull());
}

TEST_F(SeamsOfWorkingTest, RecomputingOnOpenPostsEverySeamThroughItsRule) {
  QList<SeamKey> ruled;
  // The rule counts only calls made while the seam is in edit, which shows that recomputeAll posts
  // each seam through the editing path.
  project.seams().addRule([&](SeamTable& seams, SeamKey key, BedField changed) {
    if (changed == BedField::ZOLNOSTUGLA && seams.editing() == key) ruled << key;
  });
  list->setCurrent(1);
  list->recomputeAll();
  // Both seams of this working are recomputed, and the other working's a1 is not.
  EXPECT_EQ(ruled.size(), 2);
  EXPECT_EQ(list->current(), 0);
  EXPECT_EQ(list->state(), EditState::Browse);
  expectOutdated();  // even though nothing changed

  SeamsOfWorking empty(project, other + 1);
  project.setModified(false);
  empty.recomputeAll();
  // With no seams, nothing is posted and the project stays unmodified.
  EXPECT_FALSE(project.isModified());
}

TEST_F(SeamsOfWorkingTest, WhileLoadingStartingAnEditIsNoChange) {
  // Under a LoadingScope, inserting, cancelling and typing into the buffer leave the project
  // unmodified.
  LoadingScope loading(project);
  list->insert();
  list->cancel();
  list->setValue(0, BedField::Lu, 3.0);
  EXPECT_FALSE(project.isModified());
  list->post();
  EXPECT_TRUE(project.isModified()) << "a post is";
}

TEST(SeamGridTest, RowsFormatsAndEditing) {
  test::LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
  // The grid has 18 rows, BED_NAME comes first, and each case below must have a row of its own.
  ASSERT_EQ(seamGridRows().size(), 18u);
  EXPECT_EQ(seamGridRows().front().field, BedField::BED_NAME);
  struct Case {
    BedField field;
    QVariant value;
    QString shown;
  } cases[] = {
      {BedField::MOSHNPLASTA, 1.256, u"1,26"_s},
      {BedField::VIHODLETUCHIH, 24.04, u"24,0%"_s},
      {BedField::ZOLNOSTUGLA, QVariant(), u"0,0%"_s},
      {BedField::KONCENTRACIAMETANA, 0.5, u"0,50%"_s},
      {BedField::GLUBINA_DO_METANA, 1234.5, u"1234,50"_s},
      {BedField::BED_NAME, u"k5"_s, u"k5"_s},
  };
  for (const Case& c : cases) {
    const SeamGridRow* row = findSeamGridRow(c.field);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(seamDisplayText(*row, c.value), c.shown) << c.shown.toStdString();
  }
  const SeamGridRow& percent = *findSeamGridRow(BedField::VIHODLETUCHIH);
  EXPECT_TRUE(percent.postsAtOnce);
  // Parsing takes either decimal separator and a trailing percent sign, and turns blanks into
  // null. A trailing letter or an out-of-range number throws ETableError.
  EXPECT_EQ(seamValueFromText(percent, u"24,5 %"_s).toDouble(), 24.5);
  EXPECT_EQ(seamValueFromText(percent, u"24.5"_s).toDouble(), 24.5);
  EXPECT_TRUE(seamValueFromText(percent, u"  "_s).isNull());
  EXPECT_THROW(seamValueFromText(percent, u"24,5а"_s), ETableError);
  EXPECT_THROW(seamValueFromText(percent, u"1e999"_s), ETableError);
  // A text row takes the input exactly as typed, digits and all.
  EXPECT_EQ(seamValueFromText(*findSeamGridRow(BedField::BED_NAME), u"12abc"_s).toString(),
            u"12abc"_s);
  EXPECT_EQ(findSeamGridRow(BedField::USE_Xg), nullptr) << "bound, never shown";
}

TEST(SeamGridTest, TheWorkingsChoicesDecideWhatShowsAndWhatIsReadOnly) {
  const auto state = [](const SeamGridChoices& c, BedField f) {
    return c.stateOf(*findSeamGridRow(f));
  };
  // The natural choice hides Xr and the analogue and shows METANONOSNOST. Its residual fields are
  // read-only with blue captions.
  const SeamGridChoices natural{u"по природной метаноносности"_s, u"Донецкий"_s};
  EXPECT_FALSE(natural.analogueShown());
  EXPECT_FALSE(state(natural, BedField::Xr).visible);
  EXPECT_TRUE(state(natural, BedField::METANONOSNOST).visible);
  for (BedField f : {BedField::OSTMETANONOSNOST_G, BedField::OSTMETANONOSNOST}) {
    EXPECT_TRUE(state(natural, f).readOnly);
    EXPECT_TRUE(state(natural, f).blueCaption);
  }
  EXPECT_FALSE(state(natural, BedField::METANONOSNOST_G).readOnly);

  // The actual choice shows air flow and only the _G residual, which becomes editable.
  const SeamGridChoices actual{u"по фактической метаноносности"_s, u"Другой"_s};
  EXPECT_TRUE(state(actual, BedField::RASHODVOZDUHA).visible);
  EXPECT_FALSE(state(actual, BedField::METANONOSNOST).visible);
  EXPECT_FALSE(state(actual, BedField::OSTMETANONOSNOST).visible);
  EXPECT_TRUE(state(actual, BedField::OSTMETANONOSNOST_G).visible);
  EXPECT_FALSE(state(actual, BedField::OSTMETANONOSNOST_G).readOnly);

  // With these arguments, bolding falls on METANONOSNOST_G and on the non-G residual, but not on
  // their counterparts.
  EXPECT_TRUE(seamValueBold(BedField::METANONOSNOST_G, 1, 0));
  EXPECT_FALSE(seamValueBold(BedField::METANONOSNOST, 1, 0));
  EXPECT_TRUE(seamValueBold(BedField::OSTMETANONOSNOST, 1, 0));
  EXPECT_FALSE(seamValueBold(BedField::OSTMETANONOSNOST_G, 1, 0));
  EXPECT_FALSE(seamValueBold(BedField::MOSHNPLASTA, 0, 0));
}

TEST(DialogPlacementTest, ReadsWhatIsThereAndWritesItBack) {
  QTemporaryDir dir;
  QSettings store(dir.filePath(u"s.ini"_s), QSettings::IniFormat);
  // Missing keys read as a default-constructed placement.
  EXPECT_EQ(readDialogPlacement(store, u"Beds"_s), WindowPlacement{});
  store.setValue(u"Beds/Width"_s, 700);
  store.setValue(u"Beds/Left"_s, u"сорок"_s);
  store.setValue(u"Beds/WindowState"_s, 7);
  // A non-numeric Left stays unset instead of becoming 0, and windowState 7 reads as 0.
  WindowPlacement read = readDialogPlacement(store, u"Beds"_s);
  EXPECT_EQ(read.width, 700);
  EXPECT_FALSE(read.height);
  EXPECT_FALSE(read.left) << "not a number";
  EXPECT_EQ(read.windowState, 0);

  // A negative left is kept, and writing then reading returns an equal placement.
  const WindowPlacement placed{640, 480, -20, 30, 2};
  writeDialogPlacement(store, u"Beds"_s, placed);
  EXPECT_EQ(readDialogPlacement(store, u"Beds"_s), placed);
  EXPECT_EQ(store.value(u"Beds/Top"_s).toInt(), 30);
}

}  // namespace
}  // namespace vx
