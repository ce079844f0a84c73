/*
 * Checks that ProjectHistory records the fixture's project changes as undo steps, restores exact
 * file contents and keeps the modified mark in line with the saved step. Each test calls buildBase
 * to get a known project with an empty history. It then changes the project through the fixture's
 * commands, direct table edits or a session, and calls settle so the queued changes become steps.
 * Results are compared through writeProjectXml bytes, step counts, undo and redo texts, and
 * isModified. The history is built on the fixture's project and is shared by every test body,
 * together with the working row and seam keys that buildBase sets.
 */
#include "model/project_history.h"

#include "model/errors.h"
#include "model/jpeg_picture.h"
#include "model/project_session.h"
#include "model/project_texts.h"
#include "model/project_xml.h"
#include "support/project_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class ProjectHistoryTest : public test::ProjectFixture {
 protected:
  // Lets the changes of the current event become steps, as the window's
  // event loop does.
  void settle() { QCoreApplication::processEvents(); }
  // Serialises the whole project, so a single byte comparison shows whether undo or redo brought
  // back every row, seam and value.
  QByteArray bytes() { return writeProjectXml(project); }
  // The tests treat a result of 0 as "no row with this name", as the 0u comparisons below show.
  RowKey rowNamed(const QString& name) const { return project.table().findByName(name); }
  int idOf(RowKey key) const { return intOf(key, Field::ID); }
  // Counts the commands on the underlying stack, whatever their texts, so merged changes show up
  // as a single step.
  int steps() const { return history.stack().count(); }

  // A group "Группа" with the working "Парная", the working "Штрек" with the
  // seam "k5", all of it the start of the history.
  void buildBase() {
    const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
    addNamed(NewRowKind::PairedWorking, u"Парная"_s);
    project.table().setCurrent(group);
    working = addNamed(NewRowKind::Working, u"Штрек"_s);
    seam = project.seams().append(idOf(working));
    project.seams().setValue(seam, BedField::BED_NAME, u"k5"_s);
    project.seams().setValue(seam, BedField::MOSHNPLASTA, 1.2);
    // Settle comes before clear, so the base changes are turned into steps and then dropped.
    // Clearing first would leave them queued to be recorded afterwards.
    settle();
    history.clear();
  }
  // Runs the full edit, setValue and post cycle on one row, and leaves that row current.
  void edit(RowKey key, Field field, const QVariant& value) {
    project.table().setCurrent(key);
    project.table().edit();
    project.table().setValue(field, value);
    project.table().post();
  }

  // Declared after the fixture base, so the project it watches already exists. working and seam
  // stay 0 until buildBase sets them.
  ProjectHistory history{project};
  RowKey working = 0;
  SeamKey seam = 0;
};

// A small solid image encoded as JPEG gives the picture field a value that the base project does
// not have.
QByteArray somePicture() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return JpegPicture::fromImage(image).bytes();
}

// Each kind of change is one step with its name; undo gives back the very
// file the project had, redo the file it had after the change, and the
// modified state follows.
TEST_F(ProjectHistoryTest, EachKindOfChangeIsOneStepThatUndoesAndRedoesExactly) {
  // what labels the SCOPED_TRACE, change makes the change, and name is the undo text the step must
  // carry.
  struct Case {
    const char* what;
    std::function<void()> change;
    QString name;
  };
  const Case cases[] = {
      {"a grid value with the value its rule sets",
       [this] {
         // The duct type rule also sets the link length to 20, so the one step must undo the
         // derived value as well.
         edit(working, Field::TIPTRUB, texts::kFlexibleDuct.toString());
         EXPECT_EQ(project.table().storedValue(working, Field::DLINAZVENA).toDouble(), 20.0);
       },
       u"изменение «Тип трубопровода»"_s},
      {"a working added", [this] { commands.add(NewRowKind::Working); },
       u"добавление «Новая выработка 1»"_s},
      {"a group added", [this] { commands.add(NewRowKind::Group); },
       u"добавление «Новая группа 1»"_s},
      {"a group copied with its working",
       [this] {
         project.table().setCurrent(rowNamed(u"Группа"_s));
         EXPECT_TRUE(commands.copyCurrent());
       },
       u"добавление «Копия 1 Группа»"_s},
      {"a working copied",
       [this] {
         project.table().setCurrent(working);
         EXPECT_TRUE(commands.copyCurrent());
       },
       u"добавление «Копия 1 Штрек»"_s},
      {"a group deleted with its working",
       [this] {
         project.table().setCurrent(rowNamed(u"Группа"_s));
         EXPECT_TRUE(commands.deleteCurrent());
       },
       u"удаление «Группа»"_s},
      {"a working deleted",
       [this] {
         project.table().setCurrent(working);
         EXPECT_TRUE(commands.deleteCurrent());
       },
       u"удаление «Штрек»"_s},
      {"a working renamed", [this] { commands.rename(working, u"Штрек 2"_s); },
       u"переименование «Штрек»"_s},
      {"a working moved into a group",
       [this] { EXPECT_TRUE(commands.drop(working, rowNamed(u"Группа"_s))); },
       u"перемещение «Штрек»"_s},
      {"a seam inserted",
       [this] {
         SeamTable& seams = project.seams();
         const SeamKey key = seams.insert(idOf(working));
         seams.setValue(key, BedField::BED_NAME, u"k6"_s);
         seams.post();
       },
       u"изменение пересекаемых пластов"_s},
      {"a seam edited",
       [this] {
         SeamTable& seams = project.seams();
         seams.edit(seam);
         seams.setValue(seam, BedField::MOSHNPLASTA, 0.9);
         seams.post();
       },
       u"изменение пересекаемых пластов"_s},
      {"a seam deleted", [this] { project.seams().remove(seam); },
       u"изменение пересекаемых пластов"_s},
      {"a picture set", [this] { edit(working, Field::SHTREKPIC, somePicture()); },
       u"изменение «Схема участка»"_s},
  };
  // reset plus buildBase gives every case the same starting bytes and an empty history, whatever
  // the previous case left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    buildBase();
    const QByteArray before = bytes();
    ASSERT_FALSE(project.isModified());
    ASSERT_FALSE(history.canUndo());

    c.change();
    settle();
    EXPECT_EQ(history.undoText(), c.name);
    history.undo();
    // after is taken by redoing the change. The sequence is therefore undo, redo, undo, redo, and
    // each leg is checked against before or after.
    const QByteArray after = [&] {
      // What the change made, read back by redoing it.
      history.redo();
      return bytes();
    }();
    EXPECT_NE(after, before);
    EXPECT_EQ(steps(), 1) << "one step for the whole change";
    EXPECT_TRUE(project.isModified());

    history.undo();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(project.isModified()) << "back at the state the history started from";
    EXPECT_EQ(history.redoText(), c.name);
    EXPECT_FALSE(history.canUndo());

    history.redo();
    EXPECT_EQ(bytes(), after);
    EXPECT_TRUE(project.isModified());
    // The names index must have one entry per row again after redo, so rows that were dropped and
    // brought back are re-registered.
    EXPECT_EQ(project.names().size(), project.table().rowCount()) << "the names follow the rows";
  }
}

// The file of the change itself, not one read back by redo: undo puts back
// the rows through the same table the change went through.
TEST_F(ProjectHistoryTest, RedoGivesTheFileTheChangeMade) {
  buildBase();
  project.table().setCurrent(rowNamed(u"Группа"_s));
  ASSERT_TRUE(commands.copyCurrent());
  settle();
  const QByteArray changed = bytes();
  history.undo();
  history.redo();
  EXPECT_EQ(bytes(), changed);
  // Redo also makes the copied group current again, as the copy command did.
  EXPECT_EQ(project.table().current(), rowNamed(u"Копия 1 Группа"_s));
  // New rows after the undone ones take new keys and names.
  history.undo();
  commands.add(NewRowKind::Working);
  settle();
  EXPECT_FALSE(history.canRedo()) << "a new change drops what could be redone";
  // The new row's name maps to the current row's ID, not to any row that the undo removed.
  EXPECT_EQ(project.names().idOf(u"Новая выработка 1"_s), project.integer(Field::ID));
}

// A command that posts several times in one go (a row added, then named) is
// one step, named by what it came to.
TEST_F(ProjectHistoryTest, TheChangesOfOneEventAreOneStep) {
  // Three posts happen with no settle between them: the add, the rename inside addNamed, and the
  // length edit. They merge into one step named by the final row name, and a single undo reverts
  // all three.
  buildBase();
  addNamed(NewRowKind::Working, u"Штрек 3"_s);
  edit(working, Field::DLINATRUB, 300.0);
  settle();
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(history.undoText(), u"добавление «Штрек 3»"_s);
  history.undo();
  EXPECT_EQ(rowNamed(u"Штрек 3"_s), 0u);
  EXPECT_NE(project.table().storedValue(working, Field::DLINATRUB).toDouble(), 300.0);
}

TEST_F(ProjectHistoryTest, AValueStillBeingTypedIsPostedAndUndone) {
  buildBase();
  const QByteArray before = bytes();
  project.table().setCurrent(working);
  // The edit is left open. settle records it anyway, so there is something to undo even though
  // nothing has been posted yet.
  project.table().edit();
  project.table().setValue(Field::DLINATRUB, 450.0);
  settle();
  EXPECT_TRUE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.undoText(), u"изменение «Длина трубопровода»"_s);

  history.undo();
  // Undo first posts the open edit, then reverts it, so the table ends in Browse with the base
  // bytes.
  EXPECT_EQ(project.table().state(), EditState::Browse);
  EXPECT_EQ(bytes(), before);
  history.redo();
  EXPECT_EQ(project.table().storedValue(working, Field::DLINATRUB).toDouble(), 450.0);
}

TEST_F(ProjectHistoryTest, AnEditDroppedUnpostedLeavesNothingToUndo) {
  buildBase();
  project.table().setCurrent(working);
  project.table().edit();
  project.table().setValue(Field::DLINATRUB, 450.0);
  // An open edit alone already makes canUndo true before any settle.
  ASSERT_TRUE(history.canUndo());
  project.table().cancel();
  settle();
  EXPECT_FALSE(history.canUndo());
}

TEST_F(ProjectHistoryTest, APostTheTableRefusesIsReportedAndNothingIsUndone) {
  buildBase();
  commands.rename(working, u"Новое"_s);
  settle();
  const QByteArray renamed = bytes();
  // "группа" clashes in letter case with the existing "Группа", so the post that undo makes first
  // is refused. The exception leaves the rename step in place.
  project.table().edit();
  project.table().setValue(Field::shtrek, u"группа"_s);
  EXPECT_THROW(history.undo(), EProjectError);
  project.table().cancel();
  EXPECT_EQ(bytes(), renamed);
  EXPECT_EQ(steps(), 1);
}

TEST_F(ProjectHistoryTest, ModifiedFollowsTheSavedStep) {
  buildBase();
  QTemporaryDir dir;
  ProjectSession session(project, prompts);
  edit(working, Field::DLINATRUB, 300.0);
  settle();
  // Saving records a value still being typed first, and saves it.
  project.table().edit();
  project.table().setValue(Field::DLINATRUB, 400.0);
  // saveAs first records the open 400 edit as a second step, then writes the file. The clean index
  // therefore sits at step 2.
  ASSERT_TRUE(session.saveAs(dir.filePath(u"a.vnx"_s)));
  EXPECT_FALSE(project.isModified());
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(history.stack().isClean());

  edit(working, Field::DLINATRUB, 500.0);
  settle();
  EXPECT_TRUE(project.isModified());
  history.undo();
  EXPECT_FALSE(project.isModified()) << "back at what the file holds";
  history.undo();
  // One step before the clean index, the project differs from the file and counts as modified.
  EXPECT_TRUE(project.isModified()) << "before the saved state";
  history.redo();
  EXPECT_FALSE(project.isModified());
  QFile saved(dir.filePath(u"a.vnx"_s));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // After redoing back to the clean step, the serialised project matches the saved file byte for
  // byte.
  EXPECT_EQ(saved.readAll(), bytes());
}

TEST_F(ProjectHistoryTest, OpeningOrCreatingAProjectStartsTheHistoryOver) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"a.vnx"_s);
  QFile broken(dir.filePath(u"broken.vnx"_s));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // An unterminated document, so opening this file fails. The lambda below negates the result, so
  // the case passes only when the open does fail.
  broken.write("<Project><Cooler>");
  broken.close();
  ProjectSession session(project, prompts);
  const std::pair<const char*, std::function<bool()>> replacements[] = {
      {"open", [&] { return session.openProject(file); }},
      {"open of a broken file", [&] { return !session.openProject(broken.fileName()); }},
      {"new", [&] { return session.newProject(); }},
  };
  for (const auto& [what, replace] : replacements) {
    SCOPED_TRACE(what);
    project.reset();
    buildBase();
    ASSERT_TRUE(session.saveAs(file));
    edit(working, Field::DLINATRUB, 300.0);
    settle();
    ASSERT_TRUE(history.canUndo());
    // A single No answer is queued for the prompt that the session raises before replacing the
    // project.
    prompts.answers = {Answer::No};
    ASSERT_TRUE(replace());
    settle();
    // Every replacement empties the history, including the failed open of the broken file.
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(project.isModified());
  }
}

TEST_F(ProjectHistoryTest, TheOldestStepsGoBeyondTheLimit) {
  buildBase();
  // With limit L, edits 1 to L+5 each set 100+i. The five oldest are dropped, so undoing
  // everything stops at the value that edit 5 set: 100+5 = 105.
  for (int i = 1; i <= ProjectHistory::kUndoLimit + 5; ++i) {
    edit(working, Field::DLINATRUB, 100.0 + i);
    settle();
  }
  EXPECT_EQ(steps(), ProjectHistory::kUndoLimit);
  while (history.canUndo()) history.undo();
  EXPECT_EQ(project.table().storedValue(working, Field::DLINATRUB).toDouble(), 105.0);
  // The clean state was the base, which left the stack with the oldest steps, so no reachable step
  // is unmodified.
  EXPECT_TRUE(project.isModified()) << "the saved state is gone with the oldest steps";
}

TEST_F(ProjectHistoryTest, AnExplicitStepTakesItsInnerStepsAndNotTheChangesBeforeIt) {
  buildBase();
  edit(working, Field::DLINATRUB, 300.0);  // not yet recorded when the step starts
  {
    // The 300 edit, still unsettled, becomes its own step before the outer step opens. The inner
    // step, the bulk update and the later edits all fold into "пересчет", giving two steps in
    // total.
    ProjectHistory::Step outer(history, u"пересчет"_s);
    edit(working, Field::DLINATRUB, 310.0);
    settle();
    {
      ProjectHistory::Step inner(history, u"внутри"_s);
      BulkUpdate bulk(project);
      edit(working, Field::TIPTRUB, texts::kFlexibleDuct.toString());
    }
    settle();
    edit(working, Field::DLINATRUB, 320.0);
  }
  settle();
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(history.undoText(), u"пересчет"_s);
  history.undo();
  // Undoing the outer step reverts 310, 320 and the duct type together, back to the 300 recorded
  // before it.
  EXPECT_EQ(project.table().storedValue(working, Field::DLINATRUB).toDouble(), 300.0);
  EXPECT_NE(project.table().storedValue(working, Field::TIPTRUB).toString(),
            texts::kFlexibleDuct.toString());
  EXPECT_EQ(history.undoText(), u"изменение «Длина трубопровода»"_s);
}

// A bulk update that empties the project and fills it again names no row
// it dropped; the step still holds every row that went and came.
TEST_F(ProjectHistoryTest, ARefillWithinABulkUpdateIsOneStepOfEveryRow) {
  buildBase();
  const double length = project.table().storedValue(working, Field::DLINATRUB).toDouble();
  {
    BulkUpdate bulk(project);
    // Inside the bulk update the whole project is emptied and refilled. The step must hold every
    // removed row and seam, not only rows a change named.
    project.reset();
    addNamed(NewRowKind::Working, u"Другой"_s);
  }
  settle();
  ASSERT_EQ(steps(), 1);
  history.undo();
  EXPECT_EQ(rowNamed(u"Другой"_s), 0u);
  ASSERT_NE(rowNamed(u"Штрек"_s), 0u);
  EXPECT_NE(rowNamed(u"Группа"_s), 0u);
  EXPECT_NE(rowNamed(u"Парная"_s), 0u);
  EXPECT_EQ(project.table().storedValue(rowNamed(u"Штрек"_s), Field::DLINATRUB).toDouble(), length);
  // The base seam comes back with its working, and redo removes it again.
  EXPECT_EQ(project.seams().storedRows().size(), 1u);
  history.redo();
  EXPECT_NE(rowNamed(u"Другой"_s), 0u);
  EXPECT_EQ(rowNamed(u"Штрек"_s), 0u);
  EXPECT_TRUE(project.seams().storedRows().empty());
}

TEST_F(ProjectHistoryTest, MovingBetweenRowsIsNoStep) {
  buildBase();
  project.table().setCurrent(rowNamed(u"Группа"_s));
  project.table().setCurrent(working);
  // Starting an edit drops the Calculated mark, which alone is no step.
  project.setCalculated(true);
  project.table().edit();
  project.table().post();
  settle();
  EXPECT_EQ(steps(), 0);
}

}  // namespace
}  // namespace vx
