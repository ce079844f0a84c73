/*
 * Exercises the commands that add, copy, delete, rename and drag rows of the project table,
 * through a test project that records each prompt shown and can be given the answers in advance.
 * Rows are workings, groups and paired workings; a paired working belongs to a group through
 * PARENT_ID. New rows take growing IDs from the project, and the current row decides what copy and
 * delete act on, so the tests set the focus before each command. After add, the new row stays in
 * edit state until posted.
 */
#include "model/project_commands.h"

#include "model/doc_row.h"
#include "model/project_texts.h"
#include "support/project_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class ProjectCommandsTest : public test::ProjectFixture {
 protected:
  RowKey rowNamed(const QString& name) const { return project.table().findByName(name); }
  void focus(RowKey key) { project.table().setCurrent(key); }
  // A group "Группа" with two paired workings.
  RowKey addGroupWithTwo() {
    const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
    addNamed(NewRowKind::PairedWorking, u"Парная 1"_s);
    focus(group);
    addNamed(NewRowKind::PairedWorking, u"Парная 2"_s);
    focus(group);
    return group;
  }
};

TEST_F(ProjectCommandsTest, NewRowsTakeTheFirstFreeNumberAndGrowingIds) {
  for (int i = 1; i <= 3; ++i) {
    // add returns the new row's ID; each row is posted because a new row stays in edit state
    // waiting for its name.
    EXPECT_EQ(commands.add(NewRowKind::Working), i);
    project.table().post();
  }
  EXPECT_EQ(namesInOrder(),
            (QStringList{u"Новая выработка 1"_s, u"Новая выработка 2"_s, u"Новая выработка 3"_s}));
  commands.rename(rowNamed(u"Новая выработка 2"_s), u"Штрек"_s);
  // After row 2 is renamed, the next row gets ID 4 but the name number 2, the lowest number no
  // default name uses.
  EXPECT_EQ(commands.add(NewRowKind::Working), 4);
  EXPECT_EQ(project.text(Field::shtrek), u"Новая выработка 2"_s);
  EXPECT_EQ(project.table().state(), EditState::Edit) << "a new row waits for its name";
}

TEST_F(ProjectCommandsTest, GroupsAndPairedWorkingsHaveTheirOwnNames) {
  commands.add(NewRowKind::Group);
  EXPECT_EQ(project.text(Field::shtrek), u"Новая группа 1"_s);
  EXPECT_EQ(project.integer(Field::IS_GROUP), 1);
  const int groupId = project.integer(Field::ID);
  // The new group is still current, so the paired working goes under it and takes its ID as
  // PARENT_ID.
  commands.add(NewRowKind::PairedWorking);
  EXPECT_EQ(project.text(Field::shtrek), u"Новая спаренная выработка 1"_s);
  EXPECT_EQ(project.integer(Field::PARENT_ID), groupId);
  EXPECT_EQ(project.integer(Field::IS_GROUP), 0);
  EXPECT_EQ(project.text(Field::GUID), project.projectGuid());
}

TEST_F(ProjectCommandsTest, PairedWorkingNeedsAFocusedGroup) {
  EXPECT_FALSE(commands.canAddPairedWorking()) << "an empty project";
  // A refused add returns 0 and leaves the table as it was.
  EXPECT_EQ(commands.add(NewRowKind::PairedWorking), 0);
  EXPECT_TRUE(project.table().isEmpty());

  addNamed(NewRowKind::Working, u"Штрек"_s);
  EXPECT_FALSE(commands.canAddPairedWorking()) << "a working is focused";
  EXPECT_EQ(commands.add(NewRowKind::PairedWorking), 0);

  addNamed(NewRowKind::Group, u"Группа"_s);
  EXPECT_TRUE(commands.canAddPairedWorking());
}

TEST_F(ProjectCommandsTest, CopiesAreNamedCopyNOfTheOriginal) {
  const RowKey original = addNamed(NewRowKind::Working, u"Штрек"_s);
  ASSERT_TRUE(commands.copyCurrent());
  // Copy numbers count per source name: two copies of Штрек are Копия 1 and Копия 2, and a copy of
  // Копия 1 Штрек starts again at 1 with that whole name as its source.
  EXPECT_EQ(project.text(Field::shtrek), u"Копия 1 Штрек"_s);
  focus(original);
  ASSERT_TRUE(commands.copyCurrent());
  EXPECT_EQ(project.text(Field::shtrek), u"Копия 2 Штрек"_s);
  focus(rowNamed(u"Копия 1 Штрек"_s));
  ASSERT_TRUE(commands.copyCurrent());
  EXPECT_EQ(project.text(Field::shtrek), u"Копия 1 Копия 1 Штрек"_s);

  // Each of the three copies first asked a question, shown as a warning.
  ASSERT_EQ(prompts.shown.size(), 3u);
  EXPECT_TRUE(prompts.shown[0].question);
  EXPECT_EQ(prompts.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompts.shown[0].text, u"Вставить копию текущей выработки?"_s);
}

TEST_F(ProjectCommandsTest, CopyTakesEveryValueAndANewId) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  project.table().edit();
  project.table().setValue(Field::Qzp, 312.5);
  project.table().setValue(Field::SPOSOBPROVED, u"По породе"_s);
  project.table().post();
  // The flag is cleared here so the check below shows that the copy itself marks the project
  // modified.
  project.setModified(false);

  ASSERT_TRUE(commands.copyCurrent());
  // The copy takes ID 2 and the next free ID moves to 3; the loading and bulk update flags must be
  // off again afterwards.
  EXPECT_EQ(project.integer(Field::ID), 2);
  EXPECT_EQ(project.table().value(Field::Qzp).toDouble(), 312.5) << "results are copied too";
  EXPECT_EQ(project.text(Field::SPOSOBPROVED), u"По породе"_s);
  EXPECT_EQ(project.nextId(), 3);
  EXPECT_TRUE(project.isModified());
  EXPECT_FALSE(project.isLoading());
  EXPECT_FALSE(project.inBulkUpdate());
}

TEST_F(ProjectCommandsTest, CopyingAGroupCopiesItsWorkingsIntoTheNewGroup) {
  addGroupWithTwo();
  ASSERT_TRUE(commands.copyCurrent());
  EXPECT_EQ(prompts.shown.back().text, u"Вставить копию текущей группы?"_s);
  // The group and its two paired workings are copied, giving six rows; the copies go under the new
  // group while the originals stay under the old one.
  EXPECT_EQ(project.table().rowCount(), 6);
  EXPECT_EQ(project.text(Field::shtrek), u"Копия 1 Группа"_s) << "the new group is current";
  const int newGroupId = project.integer(Field::ID);
  for (const QString& name : {u"Копия 1 Парная 1"_s, u"Копия 1 Парная 2"_s}) {
    const RowKey key = rowNamed(name);
    ASSERT_NE(key, 0u) << name.toStdString();
    EXPECT_EQ(intOf(key, Field::PARENT_ID), newGroupId);
  }
  EXPECT_EQ(intOf(rowNamed(u"Парная 1"_s), Field::PARENT_ID),
            intOf(rowNamed(u"Группа"_s), Field::ID));
}

TEST_F(ProjectCommandsTest, CopyingAPairedWorkingKeepsItInItsGroup) {
  const RowKey group = addGroupWithTwo();
  focus(rowNamed(u"Парная 1"_s));
  ASSERT_TRUE(commands.copyCurrent());
  EXPECT_EQ(project.integer(Field::PARENT_ID), intOf(group, Field::ID));
}

TEST_F(ProjectCommandsTest, CopyAndDeleteAnswerByTheQuestion) {
  struct Case {
    Answer answer;
    bool goesOn;
  };
  // Only No stops a command; Cancel goes on like Yes. When the copy went ahead, deleting the
  // current row, the copy, brings the count back to 1; under No the delete is refused too and only
  // the original is left.
  for (const Case c :
       {Case{Answer::No, false}, Case{Answer::Cancel, true}, Case{Answer::Yes, true}}) {
    project.reset();
    addNamed(NewRowKind::Working, u"Штрек"_s);
    prompts.answers = {c.answer};
    EXPECT_EQ(commands.copyCurrent(), c.goesOn);
    EXPECT_EQ(project.table().rowCount(), c.goesOn ? 2 : 1);
    prompts.answers = {c.answer};
    EXPECT_EQ(commands.deleteCurrent(), c.goesOn);
    EXPECT_EQ(project.table().rowCount(), 1);  // the copy, if any, is deleted again
  }
}

// With no rows, both commands show a plain warning instead of a question and return false.
TEST_F(ProjectCommandsTest, EmptyProjectWarnsOnCopyAndDelete) {
  EXPECT_FALSE(commands.copyCurrent());
  EXPECT_FALSE(commands.deleteCurrent());
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[0].kind, MessageKind::Warning);
  EXPECT_FALSE(prompts.shown[0].question);
  EXPECT_EQ(prompts.shown[0].text, u"Нет данных для копирования"_s);
  EXPECT_EQ(prompts.shown[1].text, u"Проект не содержит данных"_s);
  EXPECT_TRUE(project.table().isEmpty());
}

TEST_F(ProjectCommandsTest, DeletingAGroupDeletesItsWorkings) {
  addNamed(NewRowKind::Working, u"Одиночная"_s);
  addGroupWithTwo();
  // The group is focused after addGroupWithTwo, so its delete question warns that its workings go
  // too; only the lone working remains.
  ASSERT_TRUE(commands.deleteCurrent());
  EXPECT_EQ(prompts.shown.back().text,
            u"Удалить текущую группу? Внимание, все вложенные выработки будут удалены!"_s);
  EXPECT_EQ(namesInOrder(), QStringList{u"Одиночная"_s});
  EXPECT_FALSE(project.names().contains(u"Парная 1"_s));
}

TEST_F(ProjectCommandsTest, DeletingAPairedWorkingLeavesItsGroup) {
  addGroupWithTwo();
  focus(rowNamed(u"Парная 2"_s));
  ASSERT_TRUE(commands.deleteCurrent());
  EXPECT_EQ(prompts.shown.back().text, u"Удалить текущую выработку?"_s);
  EXPECT_EQ(namesInOrder(), (QStringList{u"Группа"_s, u"Парная 1"_s}));
}

TEST_F(ProjectCommandsTest, IdentifiersAreNeverReused) {
  addNamed(NewRowKind::Working, u"А"_s);
  addNamed(NewRowKind::Working, u"Б"_s);
  // Б had ID 2; after it is deleted the next add gets 3 and the next copy 4, so IDs only grow.
  ASSERT_TRUE(commands.deleteCurrent());
  EXPECT_EQ(commands.add(NewRowKind::Working), 3);
  project.table().post();
  focus(rowNamed(u"А"_s));
  ASSERT_TRUE(commands.copyCurrent());
  EXPECT_EQ(project.integer(Field::ID), 4);
}

TEST_F(ProjectCommandsTest, DropRules) {
  const RowKey group = addGroupWithTwo();
  const RowKey other = addNamed(NewRowKind::Group, u"Другая группа"_s);
  const RowKey single = addNamed(NewRowKind::Working, u"Одиночная"_s);
  const RowKey paired = rowNamed(u"Парная 1"_s);
  struct Case {
    RowKey dragged, target;
    bool accepted;
  };
  // Target 0 is empty space, the top level. A group can be dropped nowhere, not even on empty
  // space; a working may go onto a group or the top level; nothing goes onto a working, paired or
  // not.
  const Case cases[] = {
      {single, group, true},   {single, 0, true},       {paired, 0, true},
      {paired, other, true},   {group, 0, false},       {group, other, false},
      {single, paired, false}, {paired, single, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.dragged).toStdString() + " -> " + nameOf(c.target).toStdString());
    EXPECT_EQ(commands.canDrop(c.dragged, c.target), c.accepted);
  }
  // A refused drop returns false and leaves the group's PARENT_ID at 0.
  EXPECT_FALSE(commands.drop(group, other));
  EXPECT_EQ(intOf(group, Field::PARENT_ID), 0);
}

TEST_F(ProjectCommandsTest, DroppingAPairedWorkingOnEmptySpaceMovesItToTheTop) {
  addGroupWithTwo();
  const RowKey paired = rowNamed(u"Парная 1"_s);
  focus(paired);
  project.table().edit();
  project.table().setValue(Field::SPOSOBPROVED, u"По породе"_s);
  project.table().post();

  // Moving a paired working to the top level sets PARENT_ID to 0 and puts SPOSOBPROVED back from
  // По породе to По углю, read from the stored row.
  ASSERT_TRUE(commands.drop(paired, 0));
  EXPECT_EQ(intOf(paired, Field::PARENT_ID), 0);
  EXPECT_EQ(project.table().storedValue(paired, Field::SPOSOBPROVED).toString(), u"По углю"_s);
}

TEST_F(ProjectCommandsTest, CopyNamesAreJudgedAsTheTableStoresThem) {
  // A name at the full width: its copy's name is cut, and must still be unique.
  const QString longName = QString(255, u'ш');
  addNamed(NewRowKind::Working, longName);
  ASSERT_TRUE(commands.copyCurrent());
  const QString first = project.text(Field::shtrek);
  // Копия 1 plus 255 letters would run past the width, so the copy's name is cut back to 255
  // characters with the prefix kept in front.
  EXPECT_EQ(first.size(), 255);
  EXPECT_TRUE(first.startsWith(u"Копия 1 "_s));
  focus(rowNamed(longName));
  ASSERT_TRUE(commands.copyCurrent());
  // The second copy still numbers 2, though both cut names start alike and end in the same run of
  // letters.
  EXPECT_TRUE(project.text(Field::shtrek).startsWith(u"Копия 2 "_s));
}

}  // namespace
}  // namespace vx
