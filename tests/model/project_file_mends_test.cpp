// Files that no program of ours writes but that a user may still have: hand
// edited, merged, damaged or hostile. Each is either opened with every
// working kept (and the mend in the protocol) or refused with the reason.
#include "model/doc_row.h"
#include "model/project_session.h"
#include "model/project_xml.h"

#include "support/hostile_files.h"
#include "support/project_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Fixture whose session writes every log line into lines and hands the Doc the reader fills to
// record, so a test can check both the mend messages and the values of the last working read.
class ProjectFileMendsTest : public test::ProjectFixture {
 protected:
  // Writes the bytes into the temporary directory and returns the full path for openProject. If
  // the open fails, the test is marked failed but the path is still returned, so the later open
  // fails where it is checked.
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // Gives empty bytes when the file cannot be opened, so a contains() check fails instead of
  // reading anything.
  QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Walks the rows in table order and returns the name of the row whose ID field equals id. It
  // returns an empty string when no row has that id, so a failed EXPECT prints a readable value.
  QString nameOfId(int id) {
    for (RowKey key : project.table().rowsInOrder())
      if (intOf(key, Field::ID) == id) return nameOf(key);
    return QString();
  }

  QTemporaryDir dir;
  QStringList lines;
  Doc record;
  // record and lines are declared above the session, so both exist before the session is built
  // with the log lambda and the record pointer.
  ProjectSession session{project, prompts,
                         SessionHooks{[this](const QString& l) { lines << l; }, {}, {}}, &record};
};

// Why a file was refused: the line, the working and what is wrong.
QString refusal(const QByteArray& bytes, const ProjectFileLimits& limits = {}) {
  // Returns the EProjectFile message, or an empty string when readProjectXml accepts the bytes, so
  // EXPECT_EQ(..., QString()) means the file was accepted.
  try {
    readProjectXml(bytes, limits);
  } catch (const EProjectFile& e) {
    return e.message();
  }
  return QString();
}

// Opens depth <a> elements and then closes them all. For example nested(2) is "<a><a></a></a>",
// and the result is always 7 * depth bytes long.
QByteArray nested(int depth) {
  return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// Each case breaks an embedded characteristic in its own way. Every refusal must begin with the
// line, name the working by its shtrek, and contain the case's own parts, such as the element, the
// attribute and the bad text.
TEST(ProjectFileRefusals, EmbeddedCharacteristicsThatNoFanOrDuctHolds) {
  // 100001 points, one more than the 100000 that the last case expects in its message.
  const QByteArray manyPoints =
      "<Spline>" + QByteArray("<Point X=\"1\" Y=\"1\"/>").repeated(100001) + "</Spline>";
  struct Case {
    const char* what;
    QByteArray element;
    QStringList reason;
  };
  const Case cases[] = {
      {"deep nesting",
       "<CoolerStore Name=\"x\">" + nested(20000) + "</CoolerStore>",
       {u"CoolerStore"_s, u"вложенность"_s}},
      {"not a number",
       "<PIPE_CHAR><Spline><Point X=\"nan\" Y=\"1\"/></Spline></PIPE_CHAR>",
       {u"PIPE_CHAR"_s, u"атрибут X"_s, u"\"nan\""_s}},
      {"overflow",
       "<CoolerStore><NormalCharacter MaxQ=\"1e400\"/><ReversCharacter/></CoolerStore>",
       {u"CoolerStore"_s, u"атрибут MaxQ"_s, u"1e400"_s}},
      {"infinite",
       "<PIPE_CHAR><Spline><Point X=\"1\" Y=\"-inf\"/></Spline></PIPE_CHAR>",
       {u"атрибут Y"_s}},
      {"empty number",
       "<PIPE_CHAR><Spline><Point X=\"\" Y=\"1\"/></Spline></PIPE_CHAR>",
       {u"атрибут X"_s}},
      {"fractional angle",
       "<CoolerStore><NormalCharacter><Angle Value=\"1.5\"/></NormalCharacter></CoolerStore>",
       {u"атрибут Value"_s, u"целым"_s}},
      {"too many points", "<PIPE_CHAR>" + manyPoints + "</PIPE_CHAR>", {u"100000"_s}},
  };
  // Each element sits on the second line of the file, after the ID and the name of its Cooler, so
  // the message can give both the line and the working name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString why = refusal("<Project>\n<Cooler><ID>1</ID><shtrek>Штрек 5</shtrek>\n" +
                                c.element + "</Cooler></Project>");
    EXPECT_TRUE(why.startsWith(u"строка "_s)) << why.toStdString();
    EXPECT_TRUE(why.contains(u"выработка \"Штрек 5\""_s)) << why.toStdString();
    for (const QString& part : c.reason) EXPECT_TRUE(why.contains(part)) << why.toStdString();
  }
  // Before its name is read a working is named by its place in the file.
  EXPECT_TRUE(refusal("<Project><Cooler/><Cooler><PIPE_CHAR><Spline><Point X=\"a\" Y=\"1\"/>"
                      "</Spline></PIPE_CHAR></Cooler></Project>")
                  .contains(u"элемент Cooler № 2"_s));
  // Deep nesting where nothing is copied costs nothing and is no error.
  EXPECT_EQ(refusal("<Project><Cooler><Junk>" + nested(20000) + "</Junk></Cooler></Project>"),
            QString());
}

TEST(ProjectFileRefusals, TheReasonSaysWhereAndWhatInRussian) {
  const std::pair<QByteArray, QString> cases[] = {
      {"<Project>\n<Cooler><ID>1</ID>",
       u"строка 2, элемент Cooler № 1: файл неожиданно закончился"_s},
      {"<Project>\n\n<Cooler></Bed></Project>",
       u"строка 3, элемент Cooler № 1: нарушена структура XML"_s},
      {"<Project><Cooler><shtrek>A</shtrek><Qzp>1,5</Qzp></Cooler></Project>",
       u"строка 1, выработка \"A\": неверное число в элементе Qzp: 1,5"_s},
      {"<Project><Cooler><Qzp><b/></Qzp></Cooler></Project>",
       u"в элементе простого значения вложен другой элемент"_s},
      {"<Other/>", u"файл не является проектом"_s},
  };
  // refusal is called a second time only to print the actual message when the check fails.
  for (const auto& [bytes, reason] : cases)
    EXPECT_TRUE(refusal(bytes).contains(reason))
        << refusal(bytes).toStdString() << " / " << reason.toStdString();
}

// With limits {3, 2}, three Cooler elements and two Bed elements pass. A fourth Cooler is refused
// with the row limit, and by its wording that limit counts groups as well as workings. A third Bed
// is refused with the seam limit.
TEST(ProjectFileRefusals, RowsAndSeamsBeyondTheLimitAreRefusedBeforeTheyAreBuilt) {
  const ProjectFileLimits limits{3, 2};
  const QByteArray three = QByteArray("<Cooler/>").repeated(3);
  const QByteArray two = QByteArray("<Bed/>").repeated(2);
  EXPECT_EQ(refusal("<Project>" + three + two + "</Project>", limits), QString());
  EXPECT_TRUE(refusal("<Project>" + three + "<Cooler/>" + two + "</Project>", limits)
                  .contains(u"в файле больше 3 выработок и групп"_s));
  EXPECT_TRUE(refusal("<Project>" + three + two + "<Bed/></Project>", limits)
                  .contains(u"в файле больше 2 пластов"_s));
  // The default row limit is 100000.
  EXPECT_EQ(ProjectFileLimits{}.rows, 100000u) << "the program's own limit";
}

// makeHostileFiles makes a device path, a pipe and a file one byte longer than
// kMaxProjectFileBytes. Each of these, and a path that does not exist, must fail with its own
// reason and leave the project table empty.
TEST_F(ProjectFileMendsTest, DevicesPipesAndGiantsAreRefusedWithoutReadingThem) {
  const test::HostileFiles hostile =
      test::makeHostileFiles(QDir(dir.path()), u".vnx"_s, kMaxProjectFileBytes + 1);
  // If any of the three could not be made, its path is empty and the test stops here.
  ASSERT_FALSE(hostile.device.isEmpty() || hostile.pipe.isEmpty() || hostile.giant.isEmpty());
  const std::pair<QString, QString> cases[] = {
      {hostile.device, u"не является обычным файлом"_s},
      {hostile.pipe, u"не является обычным файлом"_s},
      {hostile.giant, u"файл слишком велик"_s},
      {dir.filePath(u"none.vnx"_s), u"файл или папка не существует"_s},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(session.openProject(path));
    EXPECT_TRUE(session.lastError().contains(reason)) << session.lastError().toStdString();
    EXPECT_TRUE(project.table().isEmpty());
  }
}

// Names collide regardless of case, so "Штрек", "штрек" and "ШТРЕК" are one name. The first keeps
// it, and the later ones take the next free suffix: " (2)", then " (3)". The fourth row's own
// "Штрек (2)" now collides with the second row's new "штрек (2)", so it becomes "Штрек (2) (2)".
TEST_F(ProjectFileMendsTest, RepeatedNamesAreKeptAndMadeUniqueVisibly) {
  // A name of 255 characters. Its duplicate is cut to 251 characters so that the four characters
  // of " (2)" still fit within 255.
  const QString longName = QString(255, u'Ш');
  const QByteArray file =
      "<Project>"
      "<Cooler><ID>1</ID><shtrek>Штрек</shtrek><Qzp>1</Qzp></Cooler>"
      "<Cooler><ID>2</ID><shtrek>штрек</shtrek><Qzp>2</Qzp></Cooler>"
      "<Cooler><ID>3</ID><IS_GROUP>1</IS_GROUP><shtrek>ШТРЕК</shtrek></Cooler>"
      "<Cooler><ID>4</ID><shtrek>Штрек (2)</shtrek><Qzp>4</Qzp></Cooler>"
      "<Cooler><ID>5</ID><shtrek>" +
      longName.toUtf8() +
      "</shtrek></Cooler>"
      "<Cooler><ID>6</ID><shtrek>" +
      longName.toUtf8() + "</shtrek></Cooler></Project>";
  ASSERT_TRUE(session.openProject(write(u"twice.vnx"_s, file)));
  EXPECT_EQ(nameOfId(1), u"Штрек"_s) << "the first keeps its name";
  EXPECT_EQ(nameOfId(2), u"штрек (2)"_s);
  EXPECT_EQ(nameOfId(3), u"ШТРЕК (3)"_s);
  EXPECT_EQ(nameOfId(4), u"Штрек (2) (2)"_s) << "a name the file had is not taken over";
  EXPECT_EQ(nameOfId(5), longName);
  EXPECT_EQ(nameOfId(6), QString(251, u'Ш') + u" (2)"_s) << "the suffix survives the width";
  // The renamed row is found by its new name, and its Qzp of 2 shows its own values came with it.
  project.table().setCurrent(project.table().findByName(u"штрек (2)"_s));
  EXPECT_EQ(project.table().value(Field::Qzp).toDouble(), 2.0) << "every working is kept";
  // The log holds one line per rename in file order, each naming the kind of row (working or
  // group), between the opening line and the final Ok.
  EXPECT_EQ(lines, (QStringList{
                       u"Открытие файла..."_s,
                       u"Название \"штрек\" в файле повторяется: выработка переименована в "
                       u"\"штрек (2)\"."_s,
                       u"Название \"ШТРЕК\" в файле повторяется: группа переименована в "
                       u"\"ШТРЕК (3)\"."_s,
                       u"Название \"Штрек (2)\" в файле повторяется: выработка переименована в "
                       u"\"Штрек (2) (2)\"."_s,
                       u"Название \""_s + longName +
                           u"\" в файле повторяется: выработка переименована в \""_s + nameOfId(6) +
                           u"\"."_s,
                       u"Ок"_s,
                   }));
  // The names index works as for any project: renaming to a taken name fails.
  project.table().setCurrent(project.table().findByName(u"Штрек"_s));
  // Renaming "Штрек" to "штрек (3)" collides with the group "ШТРЕК (3)" regardless of case, so
  // post throws. cancel drops the pending edit before the save.
  project.table().edit();
  project.table().setValue(Field::shtrek, u"штрек (3)"_s);
  EXPECT_THROW(project.table().post(), EProjectError);
  project.table().cancel();
  // Saved, the file opens again without a mend.
  ASSERT_TRUE(session.saveAs(dir.filePath(u"mended.vnx"_s)));
  lines.clear();
  ASSERT_TRUE(session.openProject(dir.filePath(u"mended.vnx"_s)));
  EXPECT_EQ(lines, (QStringList{u"Открытие файла..."_s, u"Ок"_s}));
}

// IDs up to 2147483647 leave no room for nextId, so the three rows are renumbered 1, 2, 3 in file
// order. A PARENT_ID that refers to a row in the file follows it (2147483647 becomes 1). A parent
// the file lacks (55) becomes 0. Seams are mapped the same way: 2147483000 becomes 2, and k2's 2
// matched no ID in the file, so it becomes 0.
TEST_F(ProjectFileMendsTest, IdentifiersThatLeaveNoRoomAreRenumbered) {
  const QByteArray file =
      "<Project>"
      "<Cooler><ID>2147483647</ID><IS_GROUP>1</IS_GROUP><shtrek>Группа</shtrek></Cooler>"
      "<Cooler><ID>2147483000</ID><PARENT_ID>2147483647</PARENT_ID><shtrek>В группе</shtrek>"
      "</Cooler>"
      "<Cooler><ID>7</ID><PARENT_ID>55</PARENT_ID><shtrek>Сирота</shtrek></Cooler>"
      "<Bed><BED_NAME>k1</BED_NAME><PARENT_ID>2147483000</PARENT_ID></Bed>"
      "<Bed><BED_NAME>k2</BED_NAME><PARENT_ID>2</PARENT_ID></Bed>"
      "</Project>";
  ASSERT_TRUE(session.openProject(write(u"ids.vnx"_s, file)));
  EXPECT_EQ(nameOfId(1), u"Группа"_s);
  EXPECT_EQ(nameOfId(2), u"В группе"_s);
  EXPECT_EQ(nameOfId(3), u"Сирота"_s);
  const RowKey paired = project.table().findByName(u"В группе"_s);
  EXPECT_EQ(intOf(paired, Field::PARENT_ID), 1) << "still in its group";
  EXPECT_EQ(intOf(project.table().findByName(u"Сирота"_s), Field::PARENT_ID), 0)
      << "a group the file does not have cannot become another row";
  std::vector<int> seamParents;
  for (SeamKey seam : project.seams().rowsInOrder())
    seamParents.push_back(project.seams().load(seam).PARENT_ID);
  EXPECT_EQ(seamParents, (std::vector<int>{2, 0})) << "the seam follows its working; k2 had none";
  // Three rows, so the next identifier is 4.
  EXPECT_EQ(project.nextId(), 4);
  EXPECT_TRUE(
      lines.contains(u"Идентификаторы выработок в файле слишком велики (до 2147483647): "
                     u"выработки перенумерованы."_s));
  // The new working becomes current, so value(Field::ID) reads its ID.
  commands.add(NewRowKind::Working);
  EXPECT_EQ(project.table().value(Field::ID).toInt(), 4) << "new rows get room";
}

// The group also has a Lu of 9, yet record ends with 7.25. So only workings set record.Lu, and the
// last working read wins.
TEST_F(ProjectFileMendsTest, LuOfEveryWorkingGoesBackToTheFile) {
  const QByteArray file =
      "<Project>"
      "<Cooler><ID>1</ID><shtrek>A</shtrek><Lu>3.5</Lu></Cooler>"
      "<Cooler><ID>2</ID><shtrek>B</shtrek><Lu>7.25</Lu></Cooler>"
      "<Cooler><ID>3</ID><IS_GROUP>1</IS_GROUP><shtrek>Г</shtrek><Lu>9</Lu></Cooler>"
      "</Project>";
  ASSERT_TRUE(session.openProject(write(u"lu.vnx"_s, file)));
  EXPECT_EQ(record.Lu, 7.25) << "the record holds the last working read";
  ASSERT_TRUE(session.saveAs(dir.filePath(u"out.vnx"_s)));
  const QByteArray written = read(dir.filePath(u"out.vnx"_s));
  EXPECT_TRUE(written.contains("<Lu>3.5</Lu>")) << written.toStdString();
  EXPECT_TRUE(written.contains("<Lu>7.25</Lu>"));
  // The row copy does not carry Lu into a record.
  Doc other;
  other.Lu = 1;
  project.table().setCurrent(project.table().findByName(u"A"_s));
  rowToDoc(project, other);
  EXPECT_EQ(other.Lu, 1);
}

// 20000 levels is 140000 bytes of text. A linear writer, even escaping each character, stays far
// under 4 MiB. A cost that grows with the square of the depth would be on the order of 4e8.
TEST_F(ProjectFileMendsTest, DeepNestingInARecordIsWrittenInLinearSpace) {
  // A characteristic is only ever our own XML, but the writer must not turn a
  // deep one into a file of the square of its depth.
  const RowKey key = addNamed(NewRowKind::Working, u"Глубокая"_s);
  project.table().setCurrent(key);
  project.table().edit();
  // nested() is plain ASCII, so the Latin-1 conversion keeps every byte.
  project.table().setValue(Field::CoolerStore, QString::fromLatin1(nested(20000)));
  project.table().post();
  const QByteArray bytes = writeProjectXml(project);
  EXPECT_LT(bytes.size(), 4 * 1024 * 1024) << "20000 levels";
}

}  // namespace
}  // namespace vx
