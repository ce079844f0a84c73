/*
 * Exercises Project and its table directly. It covers default values on new rows, what a
 * LoadingScope suppresses, the project GUID, the modified and calculated marks, and the
 * case-insensitive names index with its duplicate refusals. It also covers the rule that resets
 * the way of driving on a group change, the group-key-then-name table order, cancelling an append,
 * the signals including nested bulk updates, the table's refusal messages, sorted tree levels and
 * the duct link length rule. Rows are mostly added through the fixture's addNamed and commands.
 * Some tests append and post by hand inside a LoadingScope to place exact IDs, names and group
 * keys.
 */
#include "model/project.h"

#include "model/errors.h"
#include "model/project_texts.h"
#include "model/project_tree.h"
#include "support/project_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using ProjectTest = test::ProjectFixture;

TEST_F(ProjectTest, NewRowGetsTheDefaults) {
  // append fills the defaults at once, and the checks read them from the row still being appended,
  // before any post.
  project.table().append();
  ProjectTable& t = project.table();
  EXPECT_EQ(t.value(Field::kpd_nasos).toDouble(), 0.77);
  EXPECT_EQ(t.value(Field::kpd_gidrodvig).toDouble(), 0.7);
  EXPECT_EQ(t.value(Field::kpd_reduktor).toDouble(), 0.85);
  EXPECT_EQ(t.value(Field::kpd_vihlop).toDouble(), 0.85);
  EXPECT_EQ(t.value(Field::aNO2).toDouble(), 0.00025);
  EXPECT_EQ(t.value(Field::KOEFNERAVNOMERGAZ).toDouble(), 1.0);
  EXPECT_EQ(t.value(Field::KOEFREGUL).toDouble(), 1.0);
  // New rows take the project's own GUID rather than one of their own.
  EXPECT_EQ(t.value(Field::GUID).toString(), project.projectGuid());
  EXPECT_EQ(t.value(Field::POOL).toString(), u"Другой"_s);
  EXPECT_EQ(t.value(Field::COOLING_SCHEME_CODE).toInt(), 1);
  EXPECT_EQ(t.value(Field::PRIZNAKRASHCO2).toString(), u"по природной углекислотообильности"_s);
  EXPECT_EQ(t.value(Field::TIPUGLA).toString(), u"каменный, бурый"_s);
  EXPECT_EQ(t.value(Field::GORIZONT).toString(), u"откаточный"_s);
  EXPECT_EQ(t.value(Field::Cmax).toDouble(), 2.0);
  EXPECT_FALSE(t.value(Field::Qzp).isValid()) << "every other field starts empty";

  // DOC_NAME holds two lines split by '\n' then '\r'. lf > 0 ensures the first line is not empty
  // before its parts are compared.
  const QString docName = t.value(Field::DOC_NAME).toString();
  const qsizetype lf = docName.indexOf(u'\n');
  ASSERT_GT(lf, 0);
  EXPECT_EQ(docName.left(lf), u"П Р О Е К Т"_s);
  EXPECT_EQ(docName.at(lf + 1), u'\r') << "a line feed, then a carriage return";
  EXPECT_EQ(docName.mid(lf + 2), u"УСТАНОВКИ ВМП ДЛЯ ПРОВЕТРИВАНИЯ"_s);
}

TEST_F(ProjectTest, RowsAppendedWhileLoadingGetNoDefaults) {
  // Inside a LoadingScope append leaves every field empty, the GUID included.
  LoadingScope loading(project);
  project.table().append();
  EXPECT_FALSE(project.table().value(Field::kpd_nasos).isValid());
  EXPECT_FALSE(project.table().value(Field::GUID).isValid());
}

TEST_F(ProjectTest, ProjectIdentifierIsABracedUpperCaseGuid) {
  static const QRegularExpression guid(
      u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s);
  EXPECT_TRUE(guid.match(project.projectGuid()).hasMatch()) << project.projectGuid().toStdString();
  const QString before = project.projectGuid();
  project.reset();
  EXPECT_NE(project.projectGuid(), before);
}

TEST_F(ProjectTest, EditsMarkModifiedAndClearCalculatedUnlessLoading) {
  const RowKey key = addNamed(NewRowKind::Working, u"Штрек"_s);
  EXPECT_TRUE(project.isModified());

  project.setModified(false);
  project.setCalculated(true);
  {
    // Edits posted inside the scope touch neither mark, so both keep the values set just above.
    LoadingScope loading(project);
    project.table().edit();
    project.table().setValue(Field::Qzp, 1.0);
    project.table().post();
  }
  EXPECT_FALSE(project.isModified());
  EXPECT_TRUE(project.isCalculated());

  // Outside loading, starting an edit already sets modified and clears calculated, before any
  // post.
  project.table().edit();
  EXPECT_TRUE(project.isModified());
  EXPECT_FALSE(project.isCalculated());
  project.table().post();

  // Deleting always counts as a change.
  project.setModified(false);
  project.setCalculated(true);
  {
    // Deletion changes both marks even inside a LoadingScope.
    LoadingScope loading(project);
    project.table().setCurrent(key);
    project.table().deleteCurrent();
  }
  EXPECT_TRUE(project.isModified());
  EXPECT_FALSE(project.isCalculated());
}

TEST_F(ProjectTest, NamesAreUniqueInAnyLetterCase) {
  addNamed(NewRowKind::Working, u"Штрек Северный"_s);
  addNamed(NewRowKind::Working, u"Drift A"_s);
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  const RowKey third = addNamed(NewRowKind::Working, u"Третий"_s);

  for (const QString& taken :
       {u"штрек северный"_s, u"ШТРЕК СЕВЕРНЫЙ"_s, u"DRIFT a"_s, u"группа"_s}) {
    SCOPED_TRACE(taken.toStdString());
    try {
      // Every spelling collides with an existing name by letter case only. The rename must throw
      // the duplicate-name text and leave the row in Edit with its stored name unchanged.
      commands.rename(third, taken);
      FAIL() << "a duplicate name was accepted";
    } catch (const EProjectError& e) {
      EXPECT_EQ(e.message(), texts::kDuplicateName.toString());
    }
    EXPECT_EQ(project.table().state(), EditState::Edit) << "the row stays in edit state";
    project.table().cancel();
    EXPECT_EQ(nameOf(third), u"Третий"_s);
    // Lookup in the names index ignores letter case: "третий" finds the row stored as "Третий".
    EXPECT_EQ(project.names().idOf(u"третий"_s), intOf(third, Field::ID));
  }

  // The only match is the row's own entry, so the rename is accepted.
  commands.rename(group, u"ГРУППА"_s);  // its own name in other letters
  EXPECT_EQ(nameOf(group), u"ГРУППА"_s);
  commands.rename(third, u"Группа 2"_s);
  EXPECT_FALSE(project.names().contains(u"Третий"_s)) << "the old name is free again";
  EXPECT_TRUE(project.names().contains(u"группа 2"_s));
}

TEST_F(ProjectTest, DuplicatesReadWhileLoadingDoNotTakeEachOthersIndexEntry) {
  {
    // While loading, two rows with the same name are both accepted. The index keeps the later one,
    // ID 2.
    LoadingScope loading(project);
    for (int id : {1, 2}) {
      project.table().append();
      project.table().setValue(Field::ID, id);
      project.table().setValue(Field::shtrek, u"Штрек"_s);
      project.table().post();
    }
  }
  ASSERT_EQ(project.names().idOf(u"Штрек"_s), 2);
  // Renaming the first row must not remove the name of the second.
  commands.rename(project.table().findById(1), u"Другой штрек"_s);
  EXPECT_EQ(project.names().idOf(u"Штрек"_s), 2);
}

TEST_F(ProjectTest, ChangeOfGroupResetsTheWayOfDriving) {
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  const RowKey working = addNamed(NewRowKind::Working, u"Штрек"_s);
  auto setWay = [&](const QString& way) {
    project.table().setCurrent(working);
    project.table().edit();
    project.table().setValue(Field::SPOSOBPROVED, way);
    project.table().post();
  };
  setWay(u"Квершлаг"_s);

  project.table().edit();
  // Setting PARENT_ID to the value it already has must leave SPOSOBPROVED alone. Only a real
  // change of group resets it to "По углю".
  project.table().setValue(Field::PARENT_ID, 0);  // the same group: nothing happens
  project.table().post();
  EXPECT_EQ(project.text(Field::SPOSOBPROVED), u"Квершлаг"_s);

  project.table().edit();
  project.table().setValue(Field::PARENT_ID, intOf(group, Field::ID));
  project.table().post();
  EXPECT_EQ(project.text(Field::SPOSOBPROVED), u"По углю"_s);
}

TEST_F(ProjectTest, TableOrderIsGroupKeyThenName) {
  auto addWithKey = [&](const QString& name, const QString& groupKey) {
    LoadingScope loading(project);
    project.table().append();
    // IDs come from takeNextId because loading assigns none. A null group key leaves SHTREK_GROUP
    // unset.
    project.table().setValue(Field::ID, project.takeNextId());
    project.table().setValue(Field::shtrek, name);
    if (!groupKey.isNull()) project.table().setValue(Field::SHTREK_GROUP, groupKey);
    project.table().post();
  };
  addWithKey(u"Б"_s, u"2"_s);
  addWithKey(u"А"_s, u"2"_s);
  addWithKey(u"В"_s, u"1"_s);
  addWithKey(u"Г"_s, QString());  // an empty key sorts first
  // Sorted by group key first, then by name: "Г" with no key comes first, then "В" under key "1",
  // then "А" and "Б" under key "2".
  EXPECT_EQ(namesInOrder(), (QStringList{u"Г"_s, u"В"_s, u"А"_s, u"Б"_s}));
}

TEST_F(ProjectTest, CancelledAppendReturnsToThePreviousRow) {
  const RowKey first = addNamed(NewRowKind::Working, u"Штрек"_s);
  project.table().append();
  // Cancelling the append drops the new row and makes the previous current row current again.
  project.table().cancel();
  EXPECT_EQ(project.table().current(), first);
  EXPECT_EQ(project.table().rowCount(), 1);
}

TEST_F(ProjectTest, ChangesAreAnnounced) {
  QSignalSpy inserted(&project, &Project::rowInserted);
  QSignalSpy changed(&project, &Project::rowChanged);
  QSignalSpy removed(&project, &Project::rowRemoved);
  QSignalSpy values(&project, &Project::valueChanged);
  QSignalSpy modified(&project, &Project::modifiedChanged);
  QSignalSpy bulkStart(&project, &Project::bulkUpdateStarted);
  QSignalSpy bulkEnd(&project, &Project::bulkUpdateFinished);

  const RowKey key = addNamed(NewRowKind::Working, u"Штрек"_s);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(changed.count(), 1) << "the rename after adding";
  EXPECT_GE(values.count(), 4);
  // Adding a row moves modified from false to true once, so modifiedChanged fires once.
  EXPECT_EQ(modified.count(), 1);

  project.beginBulkUpdate();
  project.beginBulkUpdate();
  project.table().setCurrent(key);
  project.table().deleteCurrent();
  // Only the outermost endBulkUpdate finishes the update. The delete inside still announces its
  // removal once.
  project.endBulkUpdate();
  EXPECT_EQ(bulkEnd.count(), 0) << "nested pairs announce once";
  project.endBulkUpdate();
  EXPECT_EQ(bulkStart.count(), 1);
  EXPECT_EQ(bulkEnd.count(), 1);
  EXPECT_EQ(removed.count(), 1);
}

TEST_F(ProjectTest, TableRefusesValuesItCannotHoldAndEditsOutsideAnEdit) {
  // What the user (or an automation client) reads: the table's own texts.
  const auto refusal = [](const std::function<void()>& operation) {
    try {
      operation();
    } catch (const ETableError& e) {
      return e.message();
    }
    return QString();
  };
  // No row exists yet, so both edit and deleteCurrent are refused for lack of a current working.
  EXPECT_EQ(refusal([&] { project.table().edit(); }),
            u"Операция невозможна: в проекте нет текущей выработки."_s);
  EXPECT_EQ(refusal([&] { project.table().deleteCurrent(); }),
            u"Операция невозможна: в проекте нет текущей выработки."_s);
  addNamed(NewRowKind::Working, u"Штрек"_s);
  // A value set outside an edit is refused, even though a current row now exists.
  EXPECT_EQ(refusal([&] { project.table().setValue(Field::Qzp, 1.0); }),
            u"Операция невозможна: текущая выработка не находится в режиме редактирования."_s);
  project.table().edit();
  EXPECT_EQ(refusal([&] { project.table().setValue(Field::KOLLUDEY, u"двое"_s); }),
            u"Значение \"двое\" не является целым числом от -2147483648 до 2147483647."_s);
  EXPECT_EQ(refusal([&] { project.table().setValue(Field::Qzp, u"много"_s); }),
            u"Значение \"много\" не является числом."_s);
  // Leaves the table in Browse after the refused values.
  project.table().cancel();
}

TEST_F(ProjectTest, TreeLevelsHoldTheirRowsSortedByName) {
  const RowKey group = addNamed(NewRowKind::Group, u"Бета"_s);
  addNamed(NewRowKind::PairedWorking, u"Вторая"_s);
  project.table().setCurrent(group);
  addNamed(NewRowKind::PairedWorking, u"Первая"_s);
  addNamed(NewRowKind::Working, u"альфа"_s);
  addNamed(NewRowKind::Working, u"Гамма"_s);
  // The Russian collator puts "альфа" before "Бета" whatever the letter case. The group's own
  // level is fetched by its ID and is sorted the same way.
  const QCollator russian{QLocale(QLocale::Russian)};
  auto names = [&](int parent) {
    QStringList list;
    for (RowKey key : treeChildren(project.table(), parent, russian)) list << nameOf(key);
    return list;
  };
  EXPECT_EQ(names(0), (QStringList{u"альфа"_s, u"Бета"_s, u"Гамма"_s}));
  EXPECT_EQ(names(intOf(group, Field::ID)), (QStringList{u"Вторая"_s, u"Первая"_s}));
}

TEST_F(ProjectTest, FlexibleAndCombinedDuctsComeInTwentyMetreLinks) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  struct Case {
    QString kind;
    double link;
  };
  const Case cases[] = {
      {u"жесткий"_s, 4}, {u"гибкий"_s, 20}, {u"новый гибкий"_s, 4}, {u"комбинированный"_s, 20}};
  for (const Case& c : cases) {
    project.table().edit();
    project.table().setValue(Field::DLINAZVENA, 4.0);
    project.table().setValue(Field::TIPTRUB, c.kind);
    project.table().post();
    EXPECT_EQ(project.table().value(Field::DLINAZVENA).toDouble(), c.link) << c.kind.toStdString();
  }
  // The rule still applies inside a LoadingScope, unlike the defaults of append.
  LoadingScope loading(project);  // also while a project is read
  project.table().edit();
  project.table().setValue(Field::DLINAZVENA, 4.0);
  project.table().setValue(Field::TIPTRUB, u"гибкий"_s);
  project.table().post();
  EXPECT_EQ(project.table().value(Field::DLINAZVENA).toDouble(), 20.0);
}

}  // namespace
}  // namespace vx
