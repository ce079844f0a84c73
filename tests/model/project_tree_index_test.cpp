/*
 * Checks that ProjectTreeIndex follows the project table. It announces inserts, removals, moves,
 * node changes and resets in the before/after pairs that an item model expects, and it must match
 * a tree recomputed from the table after each change. The fixture connects every signal to one
 * log, labelling parents and rows by name at the moment of the signal, so each entry also reflects
 * what the index held then. Tests make changes through the fixture's commands or the table, drain
 * the log with take, and compare it with the expected sequence. They then call
 * expectAgreesWithTheTable.
 */
#include "model/project_tree_index.h"

#include "model/project_tree.h"
#include "support/project_fixture.h"

#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Every announcement of the index in one list, in the order made, with what
// the index held when it was made.
class TreeIndexTest : public test::ProjectFixture {
 protected:
  TreeIndexTest() {
    const auto log = [this](const QString& what) { events << what; };
    QObject::connect(&index, &ProjectTreeIndex::aboutToInsert,
                     [this, log](RowKey p, int i) { log(u"+? %1 %2"_s.arg(label(p)).arg(i)); });
    QObject::connect(&index, &ProjectTreeIndex::inserted, [this, log](RowKey p, int i) {
      log(u"+ %1 %2 %3"_s.arg(label(p)).arg(i).arg(label(index.children(p)[size_t(i)])));
    });
    // The row is gone from the table by now: the index still has it.
    QObject::connect(&index, &ProjectTreeIndex::aboutToRemove, [this, log](RowKey p, int i) {
      // The label is the raw key because the name can no longer be read from the table.
      log(u"-? %1 %2 key %3"_s.arg(label(p)).arg(i).arg(index.children(p)[size_t(i)]));
    });
    QObject::connect(&index, &ProjectTreeIndex::removed,
                     [this, log](RowKey p, int i) { log(u"- %1 %2"_s.arg(label(p)).arg(i)); });
    QObject::connect(&index, &ProjectTreeIndex::aboutToMove,
                     [this, log](RowKey from, int i, RowKey to, int j) {
                       log(u"> %1 %2 %3 %4"_s.arg(label(from)).arg(i).arg(label(to)).arg(j));
                     });
    QObject::connect(&index, &ProjectTreeIndex::nodeChanged,
                     [this, log](RowKey key) { log(u"~ "_s + label(key)); });
    QObject::connect(&index, &ProjectTreeIndex::aboutToReset, [log] { log(u"reset?"_s); });
    QObject::connect(&index, &ProjectTreeIndex::resetDone, [log] { log(u"reset"_s); });
  }
  // Key 0 stands for the top level.
  QString label(RowKey key) const { return key == 0 ? u"root"_s : nameOf(key); }
  // The index agrees with the tree computed afresh from the table.
  void expectAgreesWithTheTable() {
    const std::vector<RowKey> top = treeChildren(project.table(), 0);
    EXPECT_EQ(index.children(0), top);
    for (RowKey key : top) {
      // Only group rows are checked for children. The index is asked by the group's RowKey, while
      // treeChildren takes the group's ID.
      if (intOf(key, Field::IS_GROUP) != 1) continue;
      EXPECT_EQ(index.children(key), treeChildren(project.table(), intOf(key, Field::ID)))
          << nameOf(key).toStdString();
    }
  }
  // Empties the log while returning it, so each check sees only the events of its own change.
  QStringList take() { return std::exchange(events, {}); }

  ProjectTreeIndex index{project};
  QStringList events;
};

TEST_F(TreeIndexTest, InsertsAreAnnouncedAtTheirSortedPlace) {
  addNamed(NewRowKind::Working, u"Б"_s);
  addNamed(NewRowKind::Working, u"В"_s);
  addNamed(NewRowKind::Working, u"А"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  project.table().setCurrent(group);
  // Each working is inserted at the end under the default name, then renamed. "А" is posted at
  // position 2 and moves to 0.
  addNamed(NewRowKind::PairedWorking, u"Спаренная"_s);
  // The command posts the row under its new name, then the user's name
  // renames it: in place, or moved to its sorted place.
  EXPECT_EQ(take(), (QStringList{u"+? root 0"_s, u"+ root 0 Новая выработка 1"_s, u"~ Б"_s,
                                 u"+? root 1"_s, u"+ root 1 Новая выработка 1"_s, u"~ В"_s,
                                 u"+? root 2"_s, u"+ root 2 Новая выработка 1"_s,
                                 u"> root 2 root 0"_s, u"~ А"_s, u"+? root 3"_s,
                                 u"+ root 3 Новая группа 1"_s, u"~ Группа"_s, u"+? Группа 0"_s,
                                 u"+ Группа 0 Новая спаренная выработка 1"_s, u"~ Спаренная"_s}));
  expectAgreesWithTheTable();
  EXPECT_EQ(index.parentOf(project.table().findByName(u"Спаренная"_s)), group);
}

TEST_F(TreeIndexTest, RenamesAndDropsAreMovesCountedAsAnItemModelWantsThem) {
  const RowKey a = addNamed(NewRowKind::Working, u"А"_s);
  addNamed(NewRowKind::Working, u"Б"_s);
  addNamed(NewRowKind::Working, u"В"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  take();
  struct Step {
    const char* what;
    std::function<void()> change;
    QStringList events;
  };
  // Each step starts from the order left by the one before, because the same row a is changed each
  // time.
  const std::vector<Step> steps = {
      {"renamed in place", [&] { commands.rename(a, u"Аа"_s); }, {u"~ Аа"_s}},
      // Down: the destination counts the node still in its place.
      {"renamed to the end", [&] { commands.rename(a, u"Я"_s); }, {u"> root 0 root 4"_s, u"~ Я"_s}},
      {"renamed to the front",
       [&] { commands.rename(a, u"0"_s); },
       {u"> root 3 root 0"_s, u"~ 0"_s}},
      {"dropped on the group",
       [&] { commands.drop(a, group); },
       {u"> root 0 Группа 0"_s, u"~ 0"_s}},
      {"dropped back on the top level",
       [&] { commands.drop(a, 0); },
       {u"> Группа 0 root 0"_s, u"~ 0"_s}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(take(), step.events);
    expectAgreesWithTheTable();
  }
}

// The command deletes a group and its workings in one bulk update.
TEST_F(TreeIndexTest, ADeletedGroupGoesWithItsWorkingsInOneReset) {
  addNamed(NewRowKind::Working, u"А"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  project.table().setCurrent(group);
  addNamed(NewRowKind::PairedWorking, u"П1"_s);
  project.table().setCurrent(group);
  addNamed(NewRowKind::PairedWorking, u"П2"_s);
  take();
  project.table().setCurrent(group);
  // Yes answers the confirmation that the command asks before deleting a group that has workings.
  prompts.answers = {Answer::Yes};
  ASSERT_TRUE(commands.deleteCurrent());
  EXPECT_EQ(take(), (QStringList{u"reset?"_s, u"reset"_s}));
  expectAgreesWithTheTable();
  EXPECT_TRUE(index.children(group).empty());
  // After the reset the group has no place at all: position -1 and no children.
  EXPECT_EQ(index.positionOf(group), -1);
}

TEST_F(TreeIndexTest, ADeletedWorkingLeavesItsPlace) {
  addNamed(NewRowKind::Working, u"А"_s);
  const RowKey b = addNamed(NewRowKind::Working, u"Б"_s);
  addNamed(NewRowKind::Working, u"В"_s);
  take();
  project.table().setCurrent(b);
  project.table().deleteCurrent();
  // "Б" sat at position 1 among the three sorted workings.
  EXPECT_EQ(take(), (QStringList{u"-? root 1 key "_s + QString::number(b), u"- root 1"_s}));
  expectAgreesWithTheTable();
}

TEST_F(TreeIndexTest, ABulkUpdateIsOneReset) {
  addNamed(NewRowKind::Working, u"А"_s);
  take();
  // Spies on the project itself, to show that the bulk update also holds back individual value
  // announcements.
  QSignalSpy values(&project, &Project::valueChanged);
  project.beginBulkUpdate();
  addNamed(NewRowKind::Working, u"Б"_s);
  addNamed(NewRowKind::Working, u"В"_s);
  project.endBulkUpdate();
  EXPECT_EQ(take(), (QStringList{u"reset?"_s, u"reset"_s}));
  EXPECT_EQ(values.count(), 0) << "no value announced one by one";
  expectAgreesWithTheTable();
  // reset announces a reset of the index too and leaves the top level empty.
  project.reset();
  EXPECT_EQ(take(), (QStringList{u"reset?"_s, u"reset"_s}));
  EXPECT_TRUE(index.children(0).empty());
}

TEST_F(TreeIndexTest, TheCurrentRowIsAnnouncedWhenARowIsAddedAndWhenAnEditIsCancelled) {
  const RowKey first = addNamed(NewRowKind::Working, u"А"_s);
  QSignalSpy current(&project, &Project::currentRowChanged);
  // append announces the new row as current, and cancel announces the previous row again.
  project.table().append();
  ASSERT_EQ(current.count(), 1);
  EXPECT_EQ(current.takeFirst().at(0).value<RowKey>(), project.table().current());
  project.table().cancel();
  ASSERT_EQ(current.count(), 1);
  EXPECT_EQ(current.takeFirst().at(0).value<RowKey>(), first);
  project.table().edit();
  project.table().cancel();
  // Cancelling an edit announces the current row once more, even though the row stays the same.
  EXPECT_EQ(current.count(), 1) << "the stored values are shown again";
}

}  // namespace
}  // namespace vx
