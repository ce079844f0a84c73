/*
 * Tests the shearer reference. It covers reading and writing the reference's rowset XML, loading
 * and saving it as a file, choosing where it is saved, and the rule that copies a shearer's
 * productivity into a working. readShearerXml and writeShearerXml are checked to invert each other
 * and to ignore the locale. The reader refuses bad input with an EShearerFile message that names
 * the line, and the writer refuses rows it could not read again. File loading is checked against
 * missing, broken, oversized and non-regular paths.
 */
#include "model/shearer_table.h"

#include "model/file_io.h"
#include "model/shearer_rule.h"

#include "support/hostile_files.h"
#include "support/locale_guard.h"
#include "support/project_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Returns empty bytes when the file cannot be opened, so a missing sample fails the caller's
// non-empty check.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT in a void helper returns only from the helper, so the calling test keeps running after
// a failed open.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// What the reader says about the bytes; empty when it takes them.
QString refusal(const QByteArray& xml) {
  // Any exception other than EShearerFile propagates and fails the test.
  try {
    readShearerXml(xml);
  } catch (const EShearerFile& e) {
    return e.message();
  }
  return {};
}

// A reference with the given rows text, each row on its own line from line 4.
QByteArray withRows(const QByteArray& rows) {
  return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
         "<s:Schema id='RowsetSchema'><s:ElementType name='row'><s:AttributeType name='CODE'/>"
         "<s:AttributeType name='PERF_FROM'/><s:AttributeType name='PERF_TO'/>"
         "</s:ElementType></s:Schema>\n"
         "<rs:data>\n" +
         rows + "\n</rs:data>\n</xml>\n";
}

TEST(ShearerXml, WritesTheRowsetLayoutWithAPointWhateverTheLocale) {
  // A Russian locale would print 0,5, and the writer must still write a point.
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  const std::vector<Shearer> rows = {
      {u"ПКД-1"_s, 0.5, 1.5},
      {u"К'2 & <Т>"_s, std::nullopt, 2.25},  // no lower bound: no attribute
      {QString(), 1e-7, std::nullopt},
  };
  // An empty optional value omits its attribute, and an empty code omits CODE. Quote and markup
  // characters are escaped, and 1e-7 is written in exponent form.
  const QByteArray expected =
      R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
  <s:Schema id='RowsetSchema'>
    <s:ElementType name='row' content='eltOnly' rs:updatable='true'>
      <s:AttributeType name='CODE' rs:number='1' rs:nullable='true' rs:writeunknown='true'>
        <s:datatype dt:type='string' dt:maxLength='20' rs:dbtype='str'/>
      </s:AttributeType>
      <s:AttributeType name='PERF_FROM' rs:number='2' rs:nullable='true' rs:writeunknown='true'>
        <s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'/>
      </s:AttributeType>
      <s:AttributeType name='PERF_TO' rs:number='3' rs:nullable='true' rs:writeunknown='true'>
        <s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'/>
      </s:AttributeType>
      <s:extends type='rs:rowbase'/>
    </s:ElementType>
  </s:Schema>
  <rs:data>
    <z:row CODE='ПКД-1' PERF_FROM='0.5' PERF_TO='1.5'/>
    <z:row CODE='К&apos;2 &amp; &lt;Т&gt;' PERF_TO='2.25'/>
    <z:row PERF_FROM='1E-7'/>
  </rs:data>
</xml>
)";
  const QByteArray written = writeShearerXml(rows);
  EXPECT_EQ(written, expected) << written.toStdString();
  // Reading the written text gives back equal rows, nullopt fields included.
  EXPECT_EQ(readShearerXml(written), rows);
}

TEST(ShearerXml, AnEmptyReferenceKeepsItsSchema) {
  const QByteArray written = writeShearerXml({});
  // With no rows, the schema is still written and the data element becomes self-closing.
  EXPECT_TRUE(written.endsWith("  </s:Schema>\n  <rs:data/>\n</xml>\n")) << written.toStdString();
  EXPECT_TRUE(readShearerXml(written).empty());
}

TEST(ShearerXml, TheSampleReferenceReadsAndWritesTheSameBytes) {
  // VX_SAMPLE_SHEARERS is a path macro naming the sample reference file.
  const QByteArray sample = readAll(QStringLiteral(VX_SAMPLE_SHEARERS));
  ASSERT_FALSE(sample.isEmpty());
  const std::vector<Shearer> rows = readShearerXml(sample);
  // Every sample row must have a code and satisfy 0.5 <= from < to <= 3.
  ASSERT_GE(rows.size(), 5u);
  for (const Shearer& s : rows) {
    SCOPED_TRACE(s.code.toStdString());
    EXPECT_FALSE(s.code.isEmpty());
    ASSERT_TRUE(s.perfFrom && s.perfTo);
    EXPECT_GE(*s.perfFrom, 0.5);
    EXPECT_LT(*s.perfFrom, *s.perfTo);
    EXPECT_LE(*s.perfTo, 3.0);
  }
  // Byte-for-byte equality shows the writer reproduces the sample's layout exactly.
  EXPECT_EQ(writeShearerXml(rows), sample);
}

TEST(ShearerXml, CodesComeBackAsTheyWereAsFarAsXmlCanCarryThem) {
  const QString smile = QString::fromUcs4(U"\U0001F600", 1);
  // Tabs, line breaks, edge spaces and quotes survive. Entity-like text comes back literally,
  // because it is escaped on writing. Twenty supplementary characters pass the 20-character limit.
  // Control characters and a lone surrogate are dropped.
  const std::pair<QString, QString> cases[] = {
      {u"a\tb"_s, u"a\tb"_s},
      {u"две\nстроки"_s, u"две\nстроки"_s},
      {u"r\r\nn"_s, u"r\r\nn"_s},
      {u"  с пробелами  "_s, u"  с пробелами  "_s},
      {u"\"дв\" 'од'"_s, u"\"дв\" 'од'"_s},
      {u"&amp; &#9;"_s, u"&amp; &#9;"_s},
      {QString(20, u'Ж'), QString(20, u'Ж')},
      {smile.repeated(20), smile.repeated(20)},  // 20 characters, 40 code units
      {u"a"_s + QChar(0x01) + u"b"_s + QChar(0x1F), u"ab"_s},
      {u"x"_s + QChar(0xD800) + u"y"_s, u"xy"_s},  // half a pair is no character
  };
  for (const auto& [code, expected] : cases) {
    SCOPED_TRACE(code.toStdString());
    // Each code goes out with bounds 1 to 2, and the upper bound is checked too, to show the row
    // was not damaged.
    const std::vector<Shearer> back = readShearerXml(writeShearerXml({{code, 1.0, 2.0}}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].code, expected);
    EXPECT_EQ(back[0].perfTo, 2.0);
  }
}

TEST(ShearerXml, WritesNothingItCouldNotReadAgain) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each bad row follows a good one, so the writer has to check every row. A 21-character code,
  // NaN and infinity each give a message containing the reason.
  const std::pair<Shearer, QString> cases[] = {
      {{QString(21, u'Ж'), 1.0, 2.0}, u"длиннее 20 знаков"_s},
      {{u"К"_s, std::nan(""), 2.0}, u"PERF_FROM не является числом"_s},
      {{u"К"_s, 1.0, inf}, u"PERF_TO не является числом"_s},
  };
  for (const auto& [row, reason] : cases) {
    SCOPED_TRACE(reason.toStdString());
    try {
      writeShearerXml({{u"Хороший"_s, 1.0, 2.0}, row});
      ADD_FAILURE() << "written";
    } catch (const EShearerFile& e) {
      EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
    }
  }
}

TEST(ShearerXml, ReadsTheFormatAsOtherWritersMayShapeIt) {
  struct Case {
    const char* what;
    QByteArray xml;
    std::vector<Shearer> rows;
  };
  // The reader has to accept any prefixes bound to the rowset namespaces, double quotes and a
  // declaration, and find columns by name, by rs:name or in another letter case. It ignores
  // unknown columns, undeclared attributes, unknown elements, and rows nested in rows or outside
  // rs:data.
  const Case cases[] = {
      {"a declaration, other prefixes, double quotes, no types",
       R"(<?xml version="1.0" encoding="UTF-8"?>
<xml xmlns:a="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882" xmlns:r="urn:schemas-microsoft-com:rowset" xmlns:q="#RowsetSchema">
<a:Schema id="RowsetSchema"><a:ElementType name="row"><a:AttributeType name="CODE"/><a:AttributeType name="PERF_TO"/></a:ElementType></a:Schema>
<r:data><q:row CODE="X" PERF_TO="2"/></r:data></xml>)",
       {{u"X"_s, std::nullopt, 2.0}}},
      {"columns in another order, one of them unknown",
       withRows("<z:row NOTE='?' PERF_TO='1.25' CODE='Y'/>")
           .replace("<s:AttributeType name='CODE'/>",
                    "<s:AttributeType name='NOTE'/>"
                    "<s:AttributeType name='CODE'/>"),
       {{u"Y"_s, std::nullopt, 1.25}}},
      {"a column known by rs:name",
       withRows("<z:row c0='Z' PERF_FROM='0.5'/>")
           .replace("name='CODE'", "name='c0' rs:name='CODE'"),
       {{u"Z"_s, 0.5, std::nullopt}}},
      {"column names in other letter case",
       withRows("<z:row code='L' perf_to='3'/>")
           .replace("'CODE'", "'code'")
           .replace("'PERF_TO'", "'perf_to'"),
       {{u"L"_s, std::nullopt, 3.0}}},
      {"attributes the schema does not declare",
       withRows("<z:row CODE='A' PERF_TO='5'/>").replace("<s:AttributeType name='PERF_TO'/>", ""),
       {{u"A"_s, std::nullopt, std::nullopt}}},
      {"blank numbers are empty, numbers may have spaces and exponents",
       withRows("<z:row CODE='B' PERF_FROM='  ' PERF_TO=' 2.5E0 '/>"),
       {{u"B"_s, std::nullopt, 2.5}}},
      {"elements the format does not know, rows outside rs:data",
       withRows("<z:other CODE='нет'/><z:row CODE='да'><z:row CODE='нет'/></z:row>")
           .replace("</xml>", "<other><z:row CODE='нет'/></other></xml>"),
       {{u"да"_s, std::nullopt, std::nullopt}}},
      {"no rs:data", withRows("").replace("<rs:data>\n\n</rs:data>", ""), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // A refusal is turned into a failure so the remaining cases still run.
      EXPECT_EQ(readShearerXml(c.xml), c.rows);
    } catch (const EShearerFile& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(ShearerXml, RefusesWhatIsNotAReferenceNamingTheLine) {
  struct Case {
    QByteArray xml;
    int line;
    QString reason;
  };
  const Case cases[] = {
      {"это не XML", 1, u"нарушена структура XML"_s},
      {"", 1, u"файл пуст"_s},
      {withRows("<z:row CODE='A'/>").left(200), 2, u"файл неожиданно закончился"_s},
      {"<Project>\n</Project>", 1, u"корневой элемент <Project>"_s},
      {"<!DOCTYPE xml [<!ENTITY a 'aaaaaaaa'><!ENTITY b '&a;&a;&a;&a;'>]>\n" +
           withRows("<z:row CODE='&b;'/>"),
       1, u"объявление типа документа"_s},
      {withRows("<z:row CODE='&b;'/>"), 4, u"нарушена структура XML"_s},
      {"<xml>\n<s:Schema/></xml>", 2, u"нарушена структура XML"_s},  // no namespace declared
      {withRows("<z:row PERF_TO='1'/>").replace("name='CODE'", "name='KOD'"), 3,
       u"в описании столбцов нет столбца CODE"_s},
      {"<xml/>", 1, u"в описании столбцов нет столбца CODE"_s},
      {withRows("<z:row CODE='" + QByteArray(21, 'x') + "'/>"), 4,
       u"код комбайна \"xxxxxxxxxxxxxxxxxxxxx\" длиннее 20 знаков"_s},
      {withRows("<z:row CODE='" + QByteArray(100000, 'x') + "'/>"), 4,
       u"код комбайна \""_s + QString(40, u'x') + u"…\" длиннее"_s},  // quoted, not copied
      {withRows("<z:row CODE='A'/>\n<z:row CODE='B' PERF_TO='1,5'/>"), 5,
       u"значение PERF_TO \"1,5\" не является числом"_s},
      {withRows("<z:row CODE='A' PERF_FROM='nan'/>"), 4, u"PERF_FROM \"nan\" не является числом"_s},
      {withRows("<z:row CODE='A' PERF_TO='inf'/>"), 4, u"PERF_TO \"inf\" не является числом"_s},
      {withRows("<z:row CODE='A' PERF_TO='1e999'/>"), 4, u"PERF_TO \"1e999\" не является числом"_s},
      {withRows("<z:row CODE='A' PERF_TO='2 т/мин'/>"), 4, u"не является числом"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.toStdString());
    const QString message = refusal(c.xml);
    EXPECT_TRUE(
        message.startsWith(u"Справочник комбайнов: строка "_s + QString::number(c.line) + u": "_s))
        << message.toStdString();
    EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
  }
}

TEST(ShearerXml, RowsBeyondTheLimitAreRefused) {
  const QByteArray row = "<z:row CODE='К' PERF_TO='1'/>\n";
  const QByteArray full = withRows(row.repeated(static_cast<qsizetype>(kMaxShearers)));
  EXPECT_EQ(readShearerXml(full).size(), kMaxShearers);
  const QString message = refusal(withRows(row.repeated(static_cast<qsizetype>(kMaxShearers) + 1)));
  EXPECT_TRUE(message.contains(u"строка 100004: в справочнике больше 100000 комбайнов"_s))
      << message.toStdString();
}

class ShearerFileTest : public ::testing::Test {
 protected:
  // Every test gets a fresh temporary folder, which is removed with the fixture.
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  const std::vector<Shearer> rows = {{u"ПКД-1"_s, 0.5, 1.2}, {u"ПКД-2"_s, std::nullopt, 1.8}};
};

TEST_F(ShearerFileTest, AMissingFileIsAnEmptyReference) {
  // A missing file reads as an empty reference rather than throwing.
  EXPECT_TRUE(loadShearerFile(path(u"harvesters.xml"_s)).empty());
}

TEST_F(ShearerFileTest, SavedIntoAFolderNotYetThereAndReadBack) {
  const QString file = path(u"user/data/harvesters.xml"_s);
  // Saving creates the missing user/data folders and writes exactly what writeShearerXml produces.
  saveShearerFile(file, rows);
  EXPECT_EQ(readAll(file), writeShearerXml(rows));
  EXPECT_EQ(loadShearerFile(file), rows);
  saveShearerFile(file, {});
  EXPECT_TRUE(loadShearerFile(file).empty()) << "the old list is replaced";
}

TEST_F(ShearerFileTest, ABrokenFileIsRefusedNamingIt) {
  const QString file = path(u"harvesters.xml"_s);
  writeAll(file, withRows("<z:row CODE='A' PERF_TO='1,2'/>"));
  try {
    loadShearerFile(file);
    FAIL() << "read";
  } catch (const EShearerFile& e) {
    // The file-level message puts the native path before the line number.
    EXPECT_TRUE(e.message().startsWith(u"Справочник комбайнов "_s + QDir::toNativeSeparators(file) +
                                       u": строка 4: "_s))
        << e.message().toStdString();
  }
}

TEST_F(ShearerFileTest, DevicesPipesFoldersAndGiantsAreRefusedWithoutReadingThem) {
  // Devices, pipes, a folder and a file one byte over kMaxShearerFileBytes are each refused with
  // EFileIo, whose message gives the reason.
  const test::HostileFiles hostile =
      test::makeHostileFiles(QDir(dir.path()), u".xml"_s, kMaxShearerFileBytes + 1);
  // If the helper could not make one of the special files, the test stops instead of passing
  // vacuously.
  ASSERT_FALSE(hostile.device.isEmpty() || hostile.pipe.isEmpty() || hostile.giant.isEmpty());
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.xml"_s));
  const std::pair<QString, QString> cases[] = {
      {hostile.device, u"не является обычным файлом"_s},
      {hostile.pipe, u"не является обычным файлом"_s},
      {path(u"folder.xml"_s), u"не является обычным файлом"_s},
      {hostile.giant, u"файл слишком велик"_s},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file.toStdString());
    try {
      loadShearerFile(file);
      ADD_FAILURE() << "read";
    } catch (const EFileIo& e) {
      EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
    }
  }
}

TEST_F(ShearerFileTest, WhatIsSavedIsWhatIsReadNext) {
  struct Case {
    bool userCopyExists;
    bool programFolderWritable;
    bool savedAsTheUsersCopy;
  };
  // The program file is chosen only when its folder is writable and there is no user copy;
  // otherwise the user's file is chosen. In every case forReading then has to find what was saved.
  const Case cases[] = {
      {false, true, false},  // a program in a folder of its own keeps the list beside it
      {false, false, true},  // an installed program: the user's copy
      {true, true, true},    // once there is a copy, it stays the user's list
      {true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.userCopyExists << c.programFolderWritable);
    QTemporaryDir root;
    const ShearerFilePlaces places{QDir(root.path()).filePath(u"bin/harvesters.xml"_s),
                                   QDir(root.path()).filePath(u"home/harvesters.xml"_s),
                                   c.programFolderWritable};
    // The writable flag lives only in ShearerFilePlaces, so the program file can still be written
    // here to set up each case.
    saveShearerFile(places.programFile, {{u"Поставляемый"_s, 1.0, 2.0}});
    if (c.userCopyExists) saveShearerFile(places.userFile, {{u"Свой"_s, 1.0, 2.0}});

    const QString target = places.forWriting();
    EXPECT_EQ(target, c.savedAsTheUsersCopy ? places.userFile : places.programFile);
    saveShearerFile(target, rows);
    EXPECT_EQ(loadShearerFile(places.forReading()), rows);
  }
}

// The reference chosen from in the parameter grid of a project.
class ShearerRuleTest : public test::ProjectFixture {
 protected:
  // Two rows share the code ПКД-2Т and one has no upper bound, so both the first-match case and
  // the missing-bound case are reachable.
  ShearerRuleTest() {
    shearers.setRows({{u"ПКД-1"_s, 0.5, 1.2},
                      {u"ПКД-2Т"_s, 0.8, 1.8},
                      {u"Без верхней"_s, 0.7, std::nullopt},
                      {u"ПКД-2Т"_s, 9.0, 9.0}});
    installShearerRule(project, shearers);
    addNamed(NewRowKind::Working, u"Штрек"_s);
  }
  // Chooses the code for the working that had some other productivity;
  // returns the productivity stored with it.
  QVariant choose(const QString& code) {
    ProjectTable& t = project.table();
    t.edit();
    // 7.0 is set first, so a stored 0 shows that the rule overwrote the value.
    t.setValue(Field::proizvodkomb, 7.0);
    t.setValue(Field::tipkombayna, code);
    t.post();
    // Reads the posted value from storage, not the edit buffer.
    return t.storedValue(t.current(), Field::proizvodkomb);
  }

  ShearerTable shearers;
};

TEST_F(ShearerRuleTest, ChoosingAShearerTakesItsUpperProductivity) {
  const std::pair<QString, double> cases[] = {
      {u"ПКД-1"_s, 1.2},
      // The first row with the code, not the second.
      {u"ПКД-2Т"_s, 1.8},
      {u"Без верхней"_s, 0.0},
      {u"Нет в справочнике"_s, 0.0},
      {QString(), 0.0},
  };
  for (const auto& [code, productivity] : cases) {
    SCOPED_TRACE(code.toStdString());
    const QVariant stored = choose(code);
    // The stored value is valid even when it is 0, so the rule writes a number rather than
    // clearing the field.
    EXPECT_TRUE(stored.isValid());
    EXPECT_EQ(stored.toDouble(), productivity);
  }
}

TEST_F(ShearerRuleTest, AnEmptyReferenceGivesZero) {
  shearers.setRows({});
  EXPECT_EQ(choose(u"ПКД-1"_s).toDouble(), 0.0);
}

TEST_F(ShearerRuleTest, AProjectBeingReadKeepsItsProductivity) {
  LoadingScope loading(project);
  // While a project is loading the chosen code does not replace the productivity, so the 7.0
  // stays.
  EXPECT_EQ(choose(u"ПКД-1"_s).toDouble(), 7.0);
}

TEST_F(ShearerRuleTest, AWorkingKeepsItsProductivityWhenTheReferenceChanges) {
  ASSERT_EQ(choose(u"ПКД-1"_s).toDouble(), 1.2);
  // Replacing and then emptying the reference leaves the working's stored code and productivity as
  // they were chosen.
  shearers.setRows({{u"ПКД-1"_s, 0.1, 0.2}});
  shearers.setRows({});
  ProjectTable& t = project.table();
  EXPECT_EQ(t.storedValue(t.current(), Field::proizvodkomb).toDouble(), 1.2);
  EXPECT_EQ(t.storedValue(t.current(), Field::tipkombayna).toString(), u"ПКД-1"_s);
}

}  // namespace
}  // namespace vx
