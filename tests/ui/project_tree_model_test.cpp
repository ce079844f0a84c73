/*
 * Exercises ProjectTreeModel, the tree of workings and groups over the project table, under
 * QAbstractItemModelTester in Fatal mode. Rows are added, renamed and deleted through the
 * fixture's project and commands. shown() flattens the tree into two indented levels for
 * comparison. Drag and drop goes through mime data that carries a row key as decimal text. The
 * tests cover ordering, renaming, drop rules, refused duplicate names and bulk updates.
 */
#include "ui/project_tree_model.h"

#include "support/project_fixture.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// The model under Qt's own checker of item models: every change it passes
// on must be announced consistently, or the checker stops the test.
class ProjectTreeModelTest : public test::ProjectFixture {
 protected:
  // The names as the view shows them: top level, a group's workings indented.
  QStringList shown() const {
    // Only two levels are read, top-level rows and their direct children, indented by two spaces.
    QStringList lines;
    for (int r = 0; r < model.rowCount(); ++r) {
      const QModelIndex top = model.index(r, 0);
      lines << top.data().toString();
      for (int c = 0; c < model.rowCount(top); ++c)
        lines << u"  "_s + model.index(c, 0, top).data().toString();
    }
    return lines;
  }
  std::unique_ptr<QMimeData> dragOf(RowKey key) const {
    // mimeData returns a new object that the caller owns, so it is wrapped in a unique_ptr.
    return std::unique_ptr<QMimeData>(model.mimeData({model.indexOf(key)}));
  }

  ProjectTreeModel model{project, commands};
  // The tester is declared after the model, so it is built after it and destroyed before it.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ProjectTreeModelTest, FollowsAddsRenamesDropsAndDeletes) {
  const RowKey b = addNamed(NewRowKind::Working, u"Штрек Б"_s);
  const RowKey a = addNamed(NewRowKind::Working, u"Штрек А"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  // Making the group current places the paired working added next under it.
  project.table().setCurrent(group);
  addNamed(NewRowKind::PairedWorking, u"Спаренная"_s);
  // Each level lists its names in alphabetical order.
  EXPECT_EQ(shown(), (QStringList{u"Группа"_s, u"  Спаренная"_s, u"Штрек А"_s, u"Штрек Б"_s}));

  // The rename moves "Штрек В" after "Штрек Б".
  EXPECT_TRUE(model.setData(model.indexOf(a), u"Штрек В"_s));
  EXPECT_EQ(shown(), (QStringList{u"Группа"_s, u"  Спаренная"_s, u"Штрек Б"_s, u"Штрек В"_s}));

  auto drag = dragOf(b);
  // Row -1 and column 0 under the group's index mean a drop onto the group itself.
  ASSERT_TRUE(model.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, model.indexOf(group)));
  model.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, model.indexOf(group));
  EXPECT_EQ(shown(), (QStringList{u"Группа"_s, u"  Спаренная"_s, u"  Штрек Б"_s, u"Штрек В"_s}));

  project.table().setCurrent(a);
  // Deleting directly on the table asks nothing.
  project.table().deleteCurrent();
  EXPECT_EQ(shown(), (QStringList{u"Группа"_s, u"  Спаренная"_s, u"  Штрек Б"_s}));

  project.table().setCurrent(group);
  // The command asks first, and the scripted Yes lets it go ahead. Removing the group takes its
  // children too, leaving the tree empty.
  prompts.answers = {Answer::Yes};
  ASSERT_TRUE(commands.deleteCurrent());
  EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ProjectTreeModelTest, OnlyAWorkingGoesOnlyOntoAGroupOrTheTopLevel) {
  const RowKey working = addNamed(NewRowKind::Working, u"А"_s);
  const RowKey other = addNamed(NewRowKind::Working, u"Б"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  EXPECT_TRUE(model.flags(model.indexOf(working)) & Qt::ItemIsDragEnabled);
  EXPECT_FALSE(model.flags(model.indexOf(group)) & Qt::ItemIsDragEnabled);
  struct Case {
    const char* what;
    RowKey dragged, target;
    bool allowed;
  };
  // A target key of 0 stands for the top level in these cases.
  const Case cases[] = {
      {"a working onto a group", working, group, true},
      {"a working onto the top level", working, 0, true},
      {"a working onto a working", working, other, false},
      {"a group onto a group", group, group, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMimeData data;
    // The mime data is built by hand from the model's first type and the key as decimal text, so
    // any key can be tried.
    data.setData(model.mimeTypes().front(), QByteArray::number(c.dragged));
    EXPECT_EQ(model.canDropMimeData(&data, Qt::MoveAction, -1, 0, model.indexOf(c.target)),
              c.allowed);
  }
}

TEST_F(ProjectTreeModelTest, ARepeatedNameIsRefusedWithTheProgramsTextAndTheOldNameStays) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  const RowKey other = addNamed(NewRowKind::Working, u"Квершлаг"_s);
  QSignalSpy refused(&model, &ProjectTreeModel::refused);
  // "ШТРЕК" clashes with "Штрек", so the uniqueness check ignores case.
  EXPECT_FALSE(model.setData(model.indexOf(other), u"ШТРЕК"_s));
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.first().at(0).toString(), u"Название выработки должно быть уникальным!"_s);
  EXPECT_EQ(model.indexOf(other).data().toString(), u"Квершлаг"_s);
  // The refused edit is cancelled, not left open.
  EXPECT_EQ(project.table().state(), EditState::Browse);
}

TEST_F(ProjectTreeModelTest, OpeningAProjectIsOneReset) {
  addNamed(NewRowKind::Working, u"А"_s);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  // The three rows added inside the bulk update reach the view as one reset and no row inserts.
  project.beginBulkUpdate();
  for (const QString& name : {u"Б"_s, u"В"_s, u"Г"_s}) addNamed(NewRowKind::Working, name);
  project.endBulkUpdate();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(shown(), (QStringList{u"А"_s, u"Б"_s, u"В"_s, u"Г"_s}));
}

}  // namespace
}  // namespace vx::ui
