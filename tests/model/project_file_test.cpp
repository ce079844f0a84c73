/*
 * Checks saving and opening projects through ProjectSession and writeProjectXml. A project built
 * in memory must write, read and write the same bytes; the element order of the file is fixed;
 * numbers ignore the user's locale; and identifiers, missing elements and broken files are handled
 * as the cases show. Further tests cover failed saves, the unsaved-changes prompt, new projects,
 * seams of deleted workings, the window caption, and which prompts a command uses. The fixture's
 * session writes its log lines into lines, and prompts records every message box.
 */
#include "model/doc_row.h"
#include "model/project_session.h"
#include "model/project_xml.h"

#include "support/locale_guard.h"
#include "support/project_fixture.h"
#include "support/sample_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Fixture with helpers for the temporary directory and for one-field edits, and a session whose
// log hook collects lines.
class ProjectFileTest : public test::ProjectFixture {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // A failed open ends only this helper and marks the test failed. The test itself goes on.
  void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Gives empty bytes when the file cannot be opened, so a comparison against a good file fails.
  QByteArray readFile(const QString& name) {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Edits, sets and posts the current row, so the value is committed before a save reads it.
  void setCurrent(Field f, const QVariant& v) {
    project.table().edit();
    project.table().setValue(f, v);
    project.table().post();
  }
  // A group of two workings, a single working with pictures, characteristics
  // and every value filled, seams of a working and an orphan seam.
  void buildProject() {
    const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
    addNamed(NewRowKind::PairedWorking, u"Парная 1"_s);
    // The group is selected again so the second paired working is added under it, like the first.
    project.table().setCurrent(group);
    addNamed(NewRowKind::PairedWorking, u"Парная 2"_s);
    const RowKey single = addNamed(NewRowKind::Working, u"Штрек <1> & \"2\""_s);
    Doc d = test::sampleDoc();
    d.ID = project.table().storedValue(single, Field::ID).toInt();
    d.PARENT_ID = 0;
    d.IS_GROUP = 0;
    d.shtrek = u"Штрек <1> & \"2\""_s;
    // The title holds a line feed and a carriage return. The layout test expects the return to
    // appear in the file as &#13;.
    d.DOC_NAME = u"П Р О Е К Т\n\rУСТАНОВКИ"_s;
    d.Qzp = 0.95;
    d.Ipov = 1e-7;
    d.CoolerStore =
        u"<CoolerStore Name=\"Демо-6\"><Angle A=\"15\"><Point X=\"0.5\" Y=\"1.5E-6\"/></Angle></CoolerStore>"_s;
    d.PIPE_CHAR = u"<Spline><Point X=\"1\" Y=\"2\"/><Point X=\"2\" Y=\"8\"/></Spline>"_s;
    project.table().setCurrent(single);
    docToRow(d, project);
    const SeamKey seam = project.seams().append(d.ID);
    project.seams().setValue(seam, BedField::BED_NAME, u"k5"_s);
    project.seams().setValue(seam, BedField::Lu, 12.5);
    project.seams().setValue(project.seams().append(999), BedField::BED_NAME, u"сирота"_s);
  }
  // Copies each row into a Doc in table order by making it current. The current row is left at the
  // last row.
  std::vector<Doc> rows(Project& p) {
    std::vector<Doc> docs;
    for (RowKey key : p.table().rowsInOrder()) {
      p.table().setCurrent(key);
      rowToDoc(p, docs.emplace_back());
    }
    return docs;
  }

  QTemporaryDir dir;
  QStringList lines;
  ProjectSession session{project, prompts,
                         SessionHooks{[this](const QString& l) { lines << l; }, {}, {}}};
};

// After a save, the saved file reopened in a second project and saved again must give the same
// bytes. The four rows have IDs 1 to 4, so nextId is 5. The orphan seam is not written, which
// leaves one seam.
TEST_F(ProjectFileTest, WritesReadsAndWritesTheSameBytes) {
  buildProject();
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s))) << session.lastError().toStdString();
  EXPECT_FALSE(project.isModified());
  EXPECT_EQ(session.fileName(), path(u"a.vnx"_s));

  Project other;
  test::ScriptedPrompts otherPrompts;
  ProjectSession otherSession(other, otherPrompts);
  ASSERT_TRUE(otherSession.openProject(path(u"a.vnx"_s)));
  EXPECT_EQ(other.table().rowCount(), 4);
  EXPECT_EQ(other.seams().rowCount(), 1) << "the orphan seam is not written";
  EXPECT_EQ(other.nextId(), 5);
  ASSERT_TRUE(otherSession.saveAs(path(u"b.vnx"_s)));
  EXPECT_EQ(readFile(u"a.vnx"_s), readFile(u"b.vnx"_s));

  const std::vector<Doc> before = rows(project);
  const std::vector<Doc> after = rows(other);
  ASSERT_EQ(before.size(), after.size());
  // Groups are skipped. The two characteristics and GUID are left out of the field-by-field
  // comparison, and the characteristics are checked by their start below.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].IS_GROUP == 1) continue;
    for (Field f : allFields()) {
      if (f == Field::CoolerStore || f == Field::PIPE_CHAR || f == Field::GUID) continue;
      EXPECT_EQ(after[i].value(f), before[i].value(f))
          << before[i].shtrek.toStdString() << " " << fieldName(f).toString().toStdString();
    }
  }
  // The single working may come first or last in row order, so both ends are tried.
  const Doc& single = after.back().shtrek.startsWith(u"Штрек"_s) ? after.back() : after.front();
  EXPECT_EQ(single.DOC_NAME, u"П Р О Е К Т\n\rУСТАНОВКИ"_s);
  EXPECT_EQ(single.SHTREKPIC.bytes(), test::sampleJpeg(Qt::red)) << "JPEG bytes kept as they are";
  EXPECT_TRUE(single.CoolerStore.startsWith(u"<CoolerStore Name=\"Демо-6\">"_s));
  EXPECT_TRUE(single.PIPE_CHAR.startsWith(u"<Spline>"_s));
}

// Reads the written XML back and, for each Cooler, keeps the first four child names plus a count
// of the remaining children. For example, a Cooler with only ID, PARENT_ID, IS_GROUP and shtrek
// gives "ID,PARENT_ID,IS_GROUP,shtrek +0". It also counts the Bed elements.
TEST_F(ProjectFileTest, LayoutOfTheElements) {
  buildProject();
  project.table().setCurrent(project.table().findByName(u"Парная 1"_s));
  const QByteArray xml = writeProjectXml(project);
  QXmlStreamReader reader(xml);
  ASSERT_TRUE(reader.readNextStartElement());
  ASSERT_EQ(reader.name(), u"Project");
  QStringList coolerShapes;
  int beds = 0;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"Bed") {
      ++beds;
      reader.skipCurrentElement();
      continue;
    }
    QStringList children;
    while (reader.readNextStartElement()) {
      children << reader.name().toString();
      reader.skipCurrentElement();
    }
    coolerShapes << children.mid(0, 4).join(u',') + u" +"_s + QString::number(children.size() - 4);
    if (children.size() > 4) {
      // The fifth child of every working is a3, and COOLCHARPIC always directly follows SHTREKPIC.
      EXPECT_EQ(children.at(4), u"a3"_s);
      EXPECT_EQ(children.at(children.indexOf(u"SHTREKPIC"_s) + 1), u"COOLCHARPIC"_s);
    }
  }
  EXPECT_EQ(beds, 1);
  // Only the first, second and fourth shapes are checked; the third is the second paired working.
  ASSERT_EQ(coolerShapes.size(), 4);
  // The group first (its key sorts first), with exactly its four elements.
  EXPECT_EQ(coolerShapes[0], u"ID,PARENT_ID,IS_GROUP,shtrek +0"_s);
  // 267 values, the two pictures; the paired workings have no fan and no
  // duct characteristic, the single working has both.
  EXPECT_EQ(coolerShapes[1], u"ID,PARENT_ID,IS_GROUP,shtrek +269"_s);
  EXPECT_EQ(coolerShapes[3], u"ID,PARENT_ID,IS_GROUP,shtrek +271"_s);
  EXPECT_TRUE(xml.contains("<SHTREKPIC/>")) << "a working without a scheme";
  EXPECT_TRUE(xml.contains("<Qzp>0.95</Qzp>"));
  // 1e-7 is written as 1E-7.
  EXPECT_TRUE(xml.contains("<Ipov>1E-7</Ipov>"));
  EXPECT_TRUE(xml.contains("&#13;")) << "the carriage return of the title";
  // Writing must not move the current row away from the one selected before.
  EXPECT_EQ(project.text(Field::shtrek), u"Парная 1"_s) << "the current row is kept";
}

// The Russian locale uses a comma as its decimal separator. The file must still get 0.95 with a
// point and read it back as the same number.
TEST_F(ProjectFileTest, RealsIgnoreTheUsersSeparator) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  addNamed(NewRowKind::Working, u"Штрек"_s);
  setCurrent(Field::Kd, 0.95);
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s)));
  EXPECT_TRUE(readFile(u"a.vnx"_s).contains("<Kd>0.95</Kd>"));
  ASSERT_TRUE(session.openProject(path(u"a.vnx"_s)));
  EXPECT_EQ(project.table().value(Field::Kd).toDouble(), 0.95);
  EXPECT_EQ(project.table().value(Field::data).toDouble(), 0.0) << "an empty date is day 0";
}

// ids lists the IDs of rows a, b, c and d that the file has, in that order. nextId is the
// identifier expected next after reading.
struct IdCase {
  const char* coolers;
  std::vector<int> ids;  // in document order
  int nextId;
};

// In the second case, b and d keep 1 and 5. a has no ID and c repeats 1, so each takes the next
// number above the largest kept ID: a gets 6 and c gets 7, leaving 8 next. In the third case, -3
// is not kept and the single row gets 1.
TEST_F(ProjectFileTest, IdentifiersAreUniqueWhateverTheFileSays) {
  const IdCase cases[] = {
      {"<Cooler><shtrek>a</shtrek></Cooler><Cooler><shtrek>b</shtrek></Cooler>"
       "<Cooler><shtrek>c</shtrek></Cooler>",
       {1, 2, 3},
       4},
      {"<Cooler><shtrek>a</shtrek></Cooler><Cooler><ID>1</ID><shtrek>b</shtrek></Cooler>"
       "<Cooler><ID>1</ID><shtrek>c</shtrek></Cooler><Cooler><ID>5</ID><shtrek>d</shtrek></Cooler>",
       {6, 1, 7, 5},
       8},
      {"<Cooler><ID>-3</ID><shtrek>a</shtrek></Cooler>", {1}, 2},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.coolers);
    writeFile(u"ids.vnx"_s, QByteArray("<Project>") + c.coolers + "</Project>");
    ASSERT_TRUE(session.openProject(path(u"ids.vnx"_s)));
    std::vector<int> ids;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
      const RowKey key = project.table().findByName(name);
      if (key) ids.push_back(intOf(key, Field::ID));
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(project.nextId(), c.nextId);
  }
}

// An older file lacks most elements and holds extras. Missing values become zero or empty, an
// empty GUID takes the project GUID, and of two Qzp elements the first counts. Unknown elements in
// Cooler and Bed are skipped without a log line, and the opened project is neither modified nor
// calculated.
TEST_F(ProjectFileTest, ReadingFillsWhatTheFileLeavesOut) {
  writeFile(
      u"old.vnx"_s,
      "<?xml version=\"1.0\"?>\n<Project>"
      "<Cooler><ID>1</ID><shtrek>a</shtrek><SPOSOBPROVED>Одиночные</SPOSOBPROVED>"
      "<CoolerStore><Angle/></CoolerStore><Ipov/><GUID></GUID></Cooler>"
      "<Cooler><ID>2</ID><shtrek>b</shtrek><Qzp>12</Qzp><Qzp>99</Qzp><Unknown>1</Unknown></Cooler>"
      "<Bed><BED_NAME>k</BED_NAME><PARENT_ID>1</PARENT_ID><Name>x</Name><Tag>3</Tag></Bed>"
      "</Project>");
  ASSERT_TRUE(session.openProject(path(u"old.vnx"_s)));
  EXPECT_EQ(lines, (QStringList{u"Открытие файла..."_s, u"Ок"_s}));
  project.table().setCurrent(project.table().findByName(u"a"_s));
  EXPECT_EQ(project.text(Field::SPOSOBPROVED), u"По углю"_s) << "Одиночные reads as По углю";
  EXPECT_EQ(project.text(Field::GUID), project.projectGuid());
  EXPECT_EQ(project.table().value(Field::Ipov).toDouble(), 0.0);
  EXPECT_EQ(project.text(Field::CoolerStore), u"<CoolerStore><Angle/></CoolerStore>"_s);
  project.table().setCurrent(project.table().findByName(u"b"_s));
  EXPECT_TRUE(project.text(Field::CoolerStore).isEmpty()) << "not the previous working's";
  EXPECT_EQ(project.table().value(Field::Qzp).toDouble(), 12.0) << "the first element counts";
  EXPECT_EQ(project.table().value(Field::Kd).toDouble(), 0.0);
  EXPECT_EQ(project.seams().rowCount(), 1);
  EXPECT_FALSE(project.isModified());
  EXPECT_FALSE(project.isCalculated());
  EXPECT_EQ(session.recentFiles().front(), path(u"old.vnx"_s));
}

// Each case first saves a one-row project as good.vnx, so the session has a file name, and then
// fails to open the case's file. The project and its seams must end empty. The log has two lines,
// one error box gives the reason, the file name stays good.vnx, and the failed path still heads
// the recent files.
TEST_F(ProjectFileTest, BrokenFilesLeaveAnEmptyProjectAndSaySo) {
  const std::pair<const char*, QByteArray> cases[] = {
      {"missing.vnx", QByteArray()},
      {"text.vnx", "это не XML"},
      {"cut.vnx", "<Project><Cooler><ID>1</ID>"},
      {"number.vnx", "<Project><Cooler><ID>1</ID><Qzp>12,5</Qzp></Cooler></Project>"},
      {"int.vnx", "<Project><Cooler><ID>x</ID></Cooler></Project>"},
      {"pipe.vnx", "<Project><Cooler><ID>1</ID><PIPE_CHAR><Point/></PIPE_CHAR></Cooler></Project>"},
      {"dtd.vnx",
       "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
       "<Project><Cooler><shtrek>&e;</shtrek></Cooler></Project>"},
      {"root.vnx", "<Other/>"},
      {"nested.vnx", "<Project><Cooler><Qzp><b>1</b></Qzp></Cooler></Project>"},
      {"hex.vnx", "<Project><Cooler><ID>1</ID><SHTREKPIC>ABZ</SHTREKPIC></Cooler></Project>"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    project.reset();
    addNamed(NewRowKind::Working, u"Был"_s);
    ASSERT_TRUE(session.saveAs(path(u"good.vnx"_s)));
    // An empty byte array means nothing is written, so the missing case opens a path that does not
    // exist.
    if (!bytes.isEmpty()) writeFile(QString::fromLatin1(name), bytes);
    lines.clear();
    prompts.shown.clear();
    EXPECT_FALSE(session.openProject(path(QString::fromLatin1(name))));
    EXPECT_TRUE(project.table().isEmpty());
    EXPECT_EQ(project.seams().rowCount(), 0);
    EXPECT_EQ(lines, (QStringList{u"Открытие файла..."_s, u"Ошибка загрузки файла"_s}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, MessageKind::Error);
    EXPECT_FALSE(session.lastError().isEmpty());
    EXPECT_EQ(prompts.shown[0].text, u"Ошибка загрузки файла\n"_s + session.lastError())
        << "the box says why";
    EXPECT_EQ(session.fileName(), path(u"good.vnx"_s)) << "the file name stays";
    EXPECT_EQ(session.recentFiles().front(), path(QString::fromLatin1(name)));
  }
}

// A characteristic that is not well-formed XML makes the save fail. The old bytes on disk stay as
// they were, the project stays modified, and an error is shown. A folder that does not exist also
// fails, and the file name stays the earlier one.
TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileAndTheModifiedState) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s)));
  const QByteArray old = readFile(u"a.vnx"_s);
  setCurrent(Field::CoolerStore, u"<CoolerStore><broken"_s);
  EXPECT_FALSE(session.saveAs(path(u"a.vnx"_s)));
  EXPECT_EQ(readFile(u"a.vnx"_s), old);
  EXPECT_TRUE(project.isModified());
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.back().kind, MessageKind::Error);

  setCurrent(Field::CoolerStore, QString());
  EXPECT_FALSE(session.saveAs(path(u"no/such/folder/a.vnx"_s)));
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(session.fileName(), path(u"a.vnx"_s));
}

// The pending edit is a duplicate of "А" regardless of case. The save is refused with the
// uniqueness message, and the file is never created.
TEST_F(ProjectFileTest, SaveStopsAtARefusedName) {
  addNamed(NewRowKind::Working, u"А"_s);
  addNamed(NewRowKind::Working, u"Б"_s);
  project.table().edit();
  project.table().setValue(Field::shtrek, u"а"_s);  // pending, and a duplicate
  EXPECT_FALSE(session.saveAs(path(u"a.vnx"_s)));
  EXPECT_FALSE(QFile::exists(path(u"a.vnx"_s)));
  EXPECT_EQ(prompts.shown.back().text, u"Название выработки должно быть уникальным!"_s);
}

// With nothing modified, checkSaved returns true without asking. Cancel returns false; No returns
// true and drops the changes. Yes without a file name opens the save dialog, and the scripted
// dialog gives no name here, so the call returns false and the project stays modified.
TEST_F(ProjectFileTest, AskingToSave) {
  EXPECT_TRUE(session.checkSaved()) << "nothing to lose";
  EXPECT_TRUE(prompts.shown.empty());
  addNamed(NewRowKind::Working, u"Штрек"_s);
  prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(session.checkSaved());
  EXPECT_EQ(prompts.shown.back().text, u"Текущий проект не сохранен. Сохранить?"_s);
  EXPECT_EQ(prompts.shown.back().kind, MessageKind::Warning);
  prompts.answers = {Answer::No};
  EXPECT_TRUE(session.checkSaved());
  prompts.answers = {Answer::Yes};  // no file name, and the file dialog is cancelled
  EXPECT_FALSE(session.checkSaved());
  EXPECT_TRUE(project.isModified());

  // Once the project has a name, Yes saves under it without a dialog and clears the modified flag.
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s)));
  setCurrent(Field::Qzp, 1.0);
  prompts.answers = {Answer::Yes};  // saved under its name without a dialog
  EXPECT_TRUE(session.checkSaved());
  EXPECT_FALSE(project.isModified());
}

// newProject empties the rows and the seams and forgets the file name. The first new working gets
// ID 1 again, and the seam attached to the old ID 1 is gone.
TEST_F(ProjectFileTest, NewProjectStartsOverWithoutSeams) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  project.seams().append(1);
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s)));
  ASSERT_TRUE(session.newProject());
  EXPECT_TRUE(project.table().isEmpty());
  EXPECT_EQ(project.seams().rowCount(), 0);
  EXPECT_TRUE(session.fileName().isEmpty());
  EXPECT_EQ(commands.add(NewRowKind::Working), 1);
  EXPECT_TRUE(project.seams().rowsOf(1).empty());
}

// The seams of a deleted working stay in the seams table but are not
// written; were they, a working that takes the freed identifier after
// reopening would inherit them. The seams are walked by name, the deleted
// working's between the remaining one's.
TEST_F(ProjectFileTest, SeamsOfADeletedWorkingAreNotSaved) {
  struct Case {
    const char* what;
    bool inGroup;  // the working is deleted with its group
  };
  // The case is run once deleting the working itself, and once deleting the group that holds it.
  for (const Case c : {Case{"working", false}, Case{"group", true}}) {
    SCOPED_TRACE(c.what);
    project.reset();
    const RowKey kept = addNamed(NewRowKind::Working, u"Остается"_s);
    const int keptId = intOf(kept, Field::ID);
    const RowKey group = c.inGroup ? addNamed(NewRowKind::Group, u"Группа"_s) : RowKey{0};
    const RowKey owner =
        addNamed(c.inGroup ? NewRowKind::PairedWorking : NewRowKind::Working, u"Удаляется"_s);
    const int ownerId = intOf(owner, Field::ID);
    // Seams of the deleted and the kept working alternate, so the deleted ones sit between the
    // kept ones in the seams table.
    const std::pair<int, const char16_t*> seams[] = {
        {ownerId, u"k4"}, {keptId, u"k5"}, {ownerId, u"k6"}, {keptId, u"k7"}};
    for (const auto& [parent, name] : seams) {
      const SeamKey seam = project.seams().append(parent);
      project.seams().setValue(seam, BedField::BED_NAME, QString::fromUtf16(name));
      project.seams().setValue(seam, BedField::Lu, 12.5);
    }
    project.table().setCurrent(c.inGroup ? group : owner);
    // Answers the delete confirmation.
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(commands.deleteCurrent());
    ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s))) << session.lastError().toStdString();
    const QByteArray xml = readFile(u"a.vnx"_s);
    EXPECT_FALSE(xml.contains("k4"));
    EXPECT_FALSE(xml.contains("k6"));

    ASSERT_TRUE(session.openProject(path(u"a.vnx"_s)));
    EXPECT_EQ(namesInOrder(), QStringList{u"Остается"_s});
    QStringList names;
    for (SeamKey seam : project.seams().rowsOf(keptId)) {
      names << project.seams().value(seam, BedField::BED_NAME).toString();
      EXPECT_EQ(project.seams().value(seam, BedField::Lu).toDouble(), 12.5);
    }
    EXPECT_EQ(names, (QStringList{u"k5"_s, u"k7"_s}));
    EXPECT_EQ(project.seams().rowCount(), 2);
    // New workings take the identifiers the deleted rows had.
    const int first = commands.add(NewRowKind::Working);
    project.table().post();
    const int second = commands.add(NewRowKind::Working);
    project.table().post();
    EXPECT_EQ(first, keptId + 1);
    EXPECT_EQ(second, keptId + 2);
    EXPECT_TRUE(project.seams().rowsOf(first).empty());
    EXPECT_TRUE(project.seams().rowsOf(second).empty());
  }
}

// The caption shows "Новый файл" until the project has a name, adds an asterisk while it is
// modified, and shows the full path once saved.
TEST_F(ProjectFileTest, CaptionShowsTheFileAndUnsavedChanges) {
  const QString version = programVersion();
  EXPECT_EQ(session.caption(), u"Новый файл - ВЕНТОРИКС - версия "_s + version);
  addNamed(NewRowKind::Working, u"Штрек"_s);
  EXPECT_EQ(session.caption(), u"Новый файл* - ВЕНТОРИКС - версия "_s + version);
  ASSERT_TRUE(session.saveAs(path(u"a.vnx"_s)));
  EXPECT_EQ(session.caption(), path(u"a.vnx"_s) + u" - ВЕНТОРИКС - версия "_s + version);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A save dialog that answers with a name and remembers being asked.
class NamingPrompts : public test::ScriptedPrompts {
 public:
  // Scripted prompts whose save dialog always answers with the given name.
  explicit NamingPrompts(QString name) : name_(std::move(name)) {}
  // Counts each request, so a test can tell which prompts object the session asked.
  std::optional<QString> chooseSaveFile() override {
    ++asked;
    return name_;
  }
  int asked = 0;

 private:
  QString name_;
};

// The session is built with the program's prompts. A call that is given the client's prompts must
// ask and report through those only. The second hook counts clearing of every preview, the third
// clearing of the project document's preview.
TEST(ProjectSessionPrompts, ACommandAsksThroughThePromptsOfItsCall) {
  QTemporaryDir dir;
  Project project;
  NamingPrompts program(dir.filePath(u"программа.vnx"_s));
  NamingPrompts client(dir.filePath(u"клиент.vnx"_s));
  int allCleared = 0, documentCleared = 0;
  ProjectSession session{project, program,
                         SessionHooks{{}, [&] { ++allCleared; }, [&] { ++documentCleared; }}};
  project.setModified(true);
  // The project is modified and has no file name yet, so save asks the client for one.
  ASSERT_TRUE(session.save(client));
  EXPECT_EQ(client.asked, 1);
  EXPECT_EQ(program.asked, 0);
  EXPECT_EQ(session.fileName(), dir.filePath(u"клиент.vnx"_s));
  EXPECT_TRUE(client.shown.empty());

  // A failed open tells the call's prompts, not the program's.
  EXPECT_FALSE(session.openProject(dir.filePath(u"нет.vnx"_s), client));
  ASSERT_EQ(client.shown.size(), 1u);
  EXPECT_TRUE(client.shown[0].text.startsWith(u"Ошибка загрузки файла\n"_s));
  EXPECT_TRUE(program.shown.empty());

  // New empties every preview; open only the project document's.
  EXPECT_EQ(documentCleared, 1);
  EXPECT_EQ(allCleared, 0);
  ASSERT_TRUE(session.openProject(dir.filePath(u"клиент.vnx"_s)));
  EXPECT_EQ(documentCleared, 2);
  EXPECT_EQ(allCleared, 0);
  ASSERT_TRUE(session.newProject());
  EXPECT_EQ(allCleared, 1);
  EXPECT_EQ(documentCleared, 2);
}

}  // namespace
}  // namespace vx
