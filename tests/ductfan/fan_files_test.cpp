/*
 * Tests the fan characteristic file layer: writing and reading .cl2 text files, reading and
 * converting older .clr files, refusing malformed or oversized input with a reason, the XML form
 * of a fan, the limit rules of a characteristic family, and the folder database that loads, sorts
 * and saves all fans. Most tests build a fan with sampleFan, save it into a temporary folder, then
 * read it back with loadFanFile or parseFanFile and compare fields or raw bytes. File errors
 * surface as EFanFile and XML errors as ECharacteristicXml. FanDatabase does not throw for an
 * unreadable file; it skips the file and reports it through the callback given to reload.
 */
#include "ductfan/fan_files.h"
#include "ductfan/fan_database.h"
#include "support/hostile_files.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Builds three normal curves in the order (20°, 2950), (−5°, 2950), (20°, 1475). Each curve has
// five points at x = 1, 1.75, 2.5, 3.25, 4, with y = 500 − 20.5·i² + angle. For 20° that gives y =
// 520, 499.5, 438, 335.5, 192. The two 20° curves let readers check that equal angles keep their
// order. The negative-zero MinH and the reverse curve with no points are edge cases the round trip
// has to carry.
CoolerStore sampleFan(const QString& name = u"Демо-тест"_s) {
  CoolerStore fan;
  fan.Name = name;
  for (auto [angle, speed] : {std::pair{20, 2950}, {-5, 2950}, {20, 1475}}) {
    // addAngle returns the index of the new curve, so the curve is reached through that index
    // rather than by its angle.
    CoolAngle& curve = fan.NormalCharacter.Angles[fan.NormalCharacter.Angles.addAngle(angle)];
    curve.RotSpeed = speed;
    for (int i = 0; i < 5; ++i) curve.Spline.addPoint(1 + i * 0.75, 500 - i * i * 20.5 + angle);
  }
  fan.NormalCharacter.MaxQ = 9;
  fan.NormalCharacter.dq = 1;
  fan.NormalCharacter.MinH = -0.0;
  fan.ReversCharacter.Angles.addAngle(0);  // a curve without points
  return fan;
}

// A failing ASSERT_TRUE inside a void helper returns only from this helper, so the calling test
// goes on and fails later on the missing bytes.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// An unopenable file reads as an empty array, so a missing file shows up as a byte mismatch in the
// caller instead of an error here.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every real is a fixed 23-byte field: a sign slot (blank or minus), one digit, a point, 14
// decimals, then E and a signed four-digit exponent. For example, 500 becomes " 5" + "." + 14
// digits + "E+0002". Even 1e-300 keeps the width, because −300 fits the four exponent digits.
TEST(Cl2, RealsHaveTheirFixedLayout) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));  // the point stays a point
  EXPECT_EQ(formatCl2Real(500), QByteArray(" 5.00000000000000E+0002"));
  EXPECT_EQ(formatCl2Real(-0.0125), QByteArray("-1.25000000000000E-0002"));
  EXPECT_EQ(formatCl2Real(0), QByteArray(" 0.00000000000000E+0000"));
  EXPECT_EQ(formatCl2Real(-0.0), QByteArray(" 0.00000000000000E+0000")) << "zero has a blank sign";
  EXPECT_EQ(formatCl2Real(1e-300).size(), 23);
}

// Saving names the file after the fan plus ".cl2". Reading sorts curves by ascending angle with a
// stable order, so −5° comes first and the two 20° curves follow in the order they were saved.
// Saving the loaded fan again must reproduce the first file byte for byte.
TEST(Cl2, RoundTripKeepsEverythingAndTheBytes) {
  QTemporaryDir dir;
  CoolerStore fan = sampleFan();
  saveFanFile(fan, QDir(dir.path()));
  EXPECT_EQ(fan.FileName, u"Демо-тест.cl2"_s);
  const QString path = dir.filePath(fan.FileName);
  const QByteArray first = readBytes(path);
  EXPECT_TRUE(first.startsWith("FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\n"));

  CoolerStore back = loadFanFile(path);
  EXPECT_EQ(back.Name, fan.Name);
  EXPECT_EQ(back.FileName, fan.FileName);
  ASSERT_EQ(back.NormalCharacter.Angles.count(), 3);
  EXPECT_EQ(back.NormalCharacter.Angles[0].Angle, -5) << "ascending angles";
  EXPECT_EQ(back.NormalCharacter.Angles[1].RotSpeed, 2950) << "equal angles keep their order";
  EXPECT_EQ(back.NormalCharacter.Angles[2].RotSpeed, 1475);
  EXPECT_EQ(back.NormalCharacter.Angles[1].Spline.getY(2),
            fan.NormalCharacter.Angles[1].Spline.getY(2));
  EXPECT_EQ(back.NormalCharacter.MaxQ, 9);
  EXPECT_EQ(back.ReversCharacter.Angles.count(), 1);
  EXPECT_EQ(back.ReversCharacter.Angles[0].Spline.count(), 0);
  // The reader only stores points, so a caller must call build() before evaluating a curve, as the
  // sample-database test does.
  EXPECT_FALSE(back.NormalCharacter.Angles[0].Spline.built()) << "readers do not build";

  saveFanFile(back, QDir(dir.path()));
  EXPECT_EQ(readBytes(path), first);
}

// An old .clr fixture is read into the same CoolerStore. Its name is trimmed, a curve with no
// speed gets RotSpeed 0, and the missing reverse family keeps its default limits.
TEST(Cl2, OldClrFilesAreReadAndConverted) {
  QTemporaryDir dir;
  const QString old = dir.filePath(u"Старый-5.clr"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(VX_FIXTURES "/Старый-5.clr"), old));
  CoolerStore fan = loadFanFile(old);
  EXPECT_EQ(fan.Name, u"Старый-5"_s) << "trimmed";
  EXPECT_EQ(fan.NormalCharacter.Angles.count(), 3);
  EXPECT_EQ(fan.NormalCharacter.Angles[2].RotSpeed, 0);
  EXPECT_EQ(fan.NormalCharacter.MaxH, 350);
  EXPECT_EQ(fan.ReversCharacter.Angles.count(), 0);
  EXPECT_EQ(fan.ReversCharacter.MaxQ, 500) << "the reverse family keeps its defaults";

  // The converted fan is written as a .cl2 next to the old file. After that, moveLegacyFiles moves
  // each .clr into the OLD subfolder and returns how many it moved, so a second call finds none.
  saveFanFile(fan, QDir(dir.path()));
  EXPECT_TRUE(QFile::exists(dir.filePath(u"Старый-5.cl2"_s)));
  EXPECT_EQ(moveLegacyFiles(QDir(dir.path())), 1);
  EXPECT_TRUE(QFile::exists(dir.filePath(u"OLD/Старый-5.clr"_s)));
  EXPECT_FALSE(QFile::exists(old));
  EXPECT_EQ(moveLegacyFiles(QDir(dir.path())), 0) << "nothing left to move";
  // The notice shown to the user begins with a fixed Russian sentence about the new .cl2 format,
  // followed by the moved count.
  EXPECT_TRUE(
      legacyFilesMessage(1, QDir(dir.path()))
          .startsWith(
              u"Характеристики вентиляторов были записаны в файлы нового формата с расширением .cl2.\r\n1 файлов"_s));
}

// Each case breaks the format in one way. "cut" ends after five header numbers where six are
// expected. "number" has a word where a curve count belongs. "huge" has a point count of two
// billion. "angle" has a fractional angle. "codepage" has a lone 0x98 byte as the name. "empty"
// has no bytes at all. The "angle" case and the LF case below have no FILEID line, so that line is
// not required.
TEST(Cl2, UnreadableFilesSayWhy) {
  const std::pair<const char*, QByteArray> cases[] = {
      {"cut", "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\nX\r\n 0 1 0 1 1"},
      {"number", "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\nX\r\n0 1 0 1 1 1\r\nmany\r\n"},
      {"huge",
       "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\nX\r\n0 1 0 1 1 1\r\n1\r\n0 0 "
       "2000000000\r\n"},
      {"angle", "X\r\n0 1 0 1 1 1\r\n1.5 1\r\n1\r\n1\r\n"},
      {"codepage", QByteArray("\x98\r\n0 1 0 1 1 1\r\n")},
      {"empty", QByteArray()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // parseFanFile takes raw bytes plus a name used only in its messages, so these cases need no
    // files on disk.
    EXPECT_THROW(parseFanFile(bytes, QString::fromLatin1(name)), EFanFile);
  }
  // The try/catch form lets the test check the exact message: a fixed Russian "file missing"
  // phrase followed by the path.
  try {
    loadFanFile(u"/no/such/fan.cl2"_s);
    FAIL();
  } catch (const EFanFile& e) {
    EXPECT_EQ(e.message(), u"Отсутствует файл /no/such/fan.cl2"_s);
  }
  // LF line ends and blank lines at the end are fine.
  EXPECT_EQ(
      parseFanFile("Y\n0 1 0 1 1 1\n0 2\n5 4\n1 2\n\n\n", u"y"_s).NormalCharacter.Angles.count(),
      1);
}

// Files no fan editor writes: devices, pipes, giants, absurd counts. Each is
// refused with its reason, reading no more than the size limit.
TEST(Cl2, HostileFilesAreRefusedWithoutReadingThemWhole) {
  // The helper makes a device path, a named pipe and a plain file one byte over kMaxFanFileBytes,
  // all ending in .cl2 and all placed in the same folder the database reads below.
  QTemporaryDir dir;
  const test::HostileFiles hostile =
      test::makeHostileFiles(QDir(dir.path()), u".cl2"_s, kMaxFanFileBytes + 1);
  // If any of the three paths is empty, the cases below would test nothing, so the test stops
  // here.
  ASSERT_FALSE(hostile.device.isEmpty() || hostile.pipe.isEmpty() || hostile.giant.isEmpty());
  const QByteArray head = "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\nX\r\n0 1 0 1 1 1\r\n";
  const QString curves = dir.filePath(u"curves.cl2"_s);
  // A curve count and a point count each one over their limits. Both are refused as a bad integer,
  // so the limits are checked when the count is parsed, before any space is reserved for curves or
  // points.
  writeBytes(curves, head + QByteArray::number(kMaxFamilyCurves + 1) + "\r\n");
  const QString points = dir.filePath(u"points.cl2"_s);
  writeBytes(points, head + "1\r\n0 0 " + QByteArray::number(kMaxCurvePoints + 1) + "\r\n");
  // Each expected reason is a Russian fragment matched with contains, because the full message
  // also carries the path.
  const std::pair<QString, QString> cases[] = {
      {hostile.device, u"не является обычным файлом"_s},
      {hostile.pipe, u"не является обычным файлом"_s},
      {hostile.giant, u"файл слишком велик"_s},
      {curves, u"неверное целое число"_s},
      {points, u"неверное целое число"_s},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.toStdString());
    try {
      loadFanFile(path);
      ADD_FAILURE() << "read";
    } catch (const EFanFile& e) {
      EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
    }
  }
  // The database goes on with the good fans and reports the rest.
  CoolerStore good = sampleFan();
  // The good fan is saved into the folder that holds the hostile files. reload must then list only
  // that fan and pass the others to the callback instead of stopping.
  saveFanFile(good, QDir(dir.path()));
  FanDatabase db(dir.path());
  QStringList reported;
  db.reload([&](const QString& text) { reported << text; });
  EXPECT_EQ(db.names(), QStringList{good.Name});
  EXPECT_EQ(reported.size(), 4) << reported.join(u'\n').toStdString();
}

// Each case puts one non-finite or overflowing number (nan, 1e400, inf, −1e999) into either MaxQ
// or a point's Y. Any of them must make loadFromXml throw.
TEST(FanXml, HostileNumbersAndCountsAreRefused) {
  const QString family =
      u"<NormalCharacter MinQ=\"0\" MaxQ=\"%1\"><Angle Value=\"0\"><Spline>"
      u"<Point X=\"1\" Y=\"%2\"/></Spline></Angle></NormalCharacter>"
      u"<ReversCharacter/>"_s;
  for (const auto& [maxQ, y] : {std::pair{u"nan"_s, u"1"_s},
                                {u"1e400"_s, u"1"_s},
                                {u"10"_s, u"inf"_s},
                                {u"10"_s, u"-1e999"_s}}) {
    const QString xml = u"<CoolerStore Name=\"Х\">"_s + family.arg(maxQ, y) + u"</CoolerStore>"_s;
    EXPECT_THROW(CoolerStore().loadFromXml(xml), ECharacteristicXml) << xml.toStdString();
  }
  QString manyCurves = u"<CoolerStore><NormalCharacter>"_s;
  // The loop runs with <=, so it writes kMaxFamilyCurves + 1 curves, exactly one over the limit.
  // The point loop below does the same with kMaxCurvePoints.
  for (int i = 0; i <= kMaxFamilyCurves; ++i)
    manyCurves += u"<Angle Value=\"1\"><Spline/></Angle>"_s;
  manyCurves += u"</NormalCharacter><ReversCharacter/></CoolerStore>"_s;
  EXPECT_THROW(CoolerStore().loadFromXml(manyCurves), ECharacteristicXml);
  QString manyPoints = u"<CoolerStore><NormalCharacter><Angle><Spline>"_s;
  for (int i = 0; i <= kMaxCurvePoints; ++i) manyPoints += u"<Point X=\"%1\" Y=\"1\"/>"_s.arg(i);
  manyPoints += u"</Spline></Angle></NormalCharacter><ReversCharacter/></CoolerStore>"_s;
  EXPECT_THROW(CoolerStore().loadFromXml(manyPoints), ECharacteristicXml);
}

// A name with a character the file's code page cannot hold makes saving throw a write-error
// message naming the file. Nothing may be left in the folder, so encoding must fail before a file
// is created, or the file must be removed.
TEST(Cl2, NamesTheCodePageCannotCarryAreRefused) {
  QTemporaryDir dir;
  CoolerStore fan = sampleFan(u"Вентилятор ✓"_s);
  try {
    saveFanFile(fan, QDir(dir.path()));
    FAIL();
  } catch (const EFanFile& e) {
    EXPECT_EQ(e.message(), u"Ошибка при записи файла Вентилятор ✓.cl2"_s);
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "nothing half-written";
}

// ensureFileName takes the bare name if it is free, otherwise the first "name [n].cl2" that is
// free. Here A.cl2 and A [0].cl2 exist, so the result is A [1].cl2. Once FileName is set, later
// calls leave it unchanged.
TEST(FanFiles, FreeFileNames) {
  QTemporaryDir dir;
  writeBytes(dir.filePath(u"A.cl2"_s), "x");
  writeBytes(dir.filePath(u"A [0].cl2"_s), "x");
  CoolerStore fan;
  fan.Name = u"A"_s;
  ensureFileName(fan, QDir(dir.path()));
  EXPECT_EQ(fan.FileName, u"A [1].cl2"_s);
  ensureFileName(fan, QDir(dir.path()));
  EXPECT_EQ(fan.FileName, u"A [1].cl2"_s) << "a name once given stays";
}

// The XML opens with a CoolerStore element carrying Name, then the COOLER_FILE_ID element.
// Reloading and saving again must give the same text. FileName is not part of the XML, so it comes
// back empty.
TEST(FanXml, RoundTripAndTheFormsOwnRules) {
  const CoolerStore fan = sampleFan();
  const QString xml = fan.saveToXml();
  EXPECT_TRUE(
      xml.startsWith(u"<CoolerStore Name=\"Демо-тест\"><COOLER_FILE_ID>FILEID={371D4804"_s));
  CoolerStore back;
  back.loadFromXml(xml);
  EXPECT_EQ(back.saveToXml(), xml);
  EXPECT_TRUE(back.FileName.isEmpty());

  // With MaxQ 150 and no dq attribute, dq comes out as 1.
  CoolerStore limits;
  limits.loadFromXml(
      u"<CoolerStore><NormalCharacter MinQ=\"0\" MaxQ=\"150\"/><ReversCharacter/></CoolerStore>"_s);
  EXPECT_EQ(limits.NormalCharacter.dq, 1) << "a missing dq passes the limit rule as 0";
  EXPECT_TRUE(limits.Name.isEmpty());

  // An empty string loads as an empty fan without throwing. The bad cases below (a missing
  // ReversCharacter, an Angle without a Spline, an unclosed tag, a non-numeric attribute) all
  // throw.
  CoolerStore nothing;
  nothing.loadFromXml(QString());
  EXPECT_TRUE(nothing.NormalCharacter.Angles.isEmpty());
  for (
      const QString& bad :
      {u"<CoolerStore><NormalCharacter/></CoolerStore>"_s,
       u"<CoolerStore><NormalCharacter><Angle Value=\"1\"/></NormalCharacter><ReversCharacter/></CoolerStore>"_s,
       u"<CoolerStore"_s,
       u"<CoolerStore><NormalCharacter MaxQ=\"много\"/><ReversCharacter/></CoolerStore>"_s})
    EXPECT_THROW(CoolerStore().loadFromXml(bad), ECharacteristicXml) << bad.toStdString();
}

// setLimit takes a limit index and a value and clamps the value. Index 3 (dq) is capped by MaxQ:
// 200 becomes 150. Index 2 (MaxQ) is raised to at least 1: 0.5 becomes 1. Index 1 (MinQ) is raised
// to at least 0. Index 6 (dh) is raised to at least 1. Index 7 changes nothing, so MaxH keeps its
// default of 1000.
TEST(FanLimits, SetLimitRules) {
  CoolerCharacter c;
  c.MaxQ = 150;
  c.setLimit(3, 200);
  EXPECT_EQ(c.dq, 150);
  c.setLimit(2, 0.5);
  EXPECT_EQ(c.MaxQ, 1);
  c.setLimit(1, -3);
  EXPECT_EQ(c.MinQ, 0);
  c.setLimit(6, 0.2);
  EXPECT_EQ(c.dh, 1);
  c.setLimit(7, 99);  // no such limit
  EXPECT_EQ(c.MaxH, 1000);
}

TEST(FanDatabase, LoadsSortsSkipsAndSaves) {
  QTemporaryDir dir;
  QDir folder(dir.path());
  for (const QString& name : {u"б"_s, u"А"_s, u"а"_s}) {
    CoolerStore fan = sampleFan(name);
    saveFanFile(fan, folder);
  }
  writeBytes(dir.filePath(u"broken.cl2"_s), "FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}\r\n");
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(VX_FIXTURES "/Старый-5.clr"), dir.filePath(u"Старый-5.clr"_s)));

  FanDatabase db(dir.path());
  QStringList reported;
  db.reload([&](const QString& text) { reported << text; });
  // Code-unit order: А (U+0410), С (U+0421), а (U+0430), б (U+0431).
  EXPECT_EQ(db.names(), (QStringList{u"А"_s, u"Старый-5"_s, u"а"_s, u"б"_s}));
  EXPECT_EQ(reported.size(), 1) << "the broken file, reported and skipped";
  // indexOfName ignores letter case and returns the first match in the sorted list, so "А" finds
  // index 0 ahead of "а" at index 2, and a missing name gives −1.
  EXPECT_EQ(db.indexOfName(u"СТАРЫЙ-5"_s), 1);
  EXPECT_EQ(db.indexOfName(u"А"_s), 0) << "the first of А and а";
  EXPECT_EQ(db.indexOfName(u"нет"_s), -1);

  // Deletions happen before writes: a new fan takes over a deleted one's file.
  db.moveToDeleted(db.indexOfName(u"б"_s));
  CoolerStore newcomer = sampleFan(u"б"_s);
  db.add(newcomer);
  // saveAll also writes the .clr fan loaded during reload as Старый-5.cl2 and empties the deleted
  // list.
  db.saveAll();
  EXPECT_TRUE(QFile::exists(dir.filePath(u"б.cl2"_s)));
  EXPECT_TRUE(db.deleted().empty());
  EXPECT_TRUE(QFile::exists(dir.filePath(u"Старый-5.cl2"_s)));
  // After the .clr is moved away, reload must not list the fan twice, once from the .cl2 and once
  // from the .clr.
  EXPECT_EQ(moveLegacyFiles(folder), 1);
  // An empty callback is allowed; reports then go nowhere.
  db.reload({});
  EXPECT_EQ(db.names().count(u"Старый-5"_s), 1) << "converted once, listed once";

  // A folder that does not exist reloads as an empty database, and saveAll creates the folder.
  FanDatabase empty(dir.filePath(u"new"_s));
  empty.reload({});
  EXPECT_TRUE(empty.fans().empty());
  empty.saveAll();
  EXPECT_TRUE(QDir(dir.filePath(u"new"_s)).exists()) << "a missing folder is created";
}

// Checks the shipped sample database. Every fan has to read without a report, and every curve has
// to build, fall from its first point to its last, and stay within 16 on X and 700 at its maximum
// Y.
TEST(FanDatabase, SampleDatabaseLoads) {
  FanDatabase db(QStringLiteral(VX_SAMPLE_DB));
  QStringList reported;
  db.reload([&](const QString& text) { reported << text; });
  EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
  EXPECT_GE(db.fans().size(), 4u);
  for (CoolerStore& fan : db.fans()) {
    SCOPED_TRACE(fan.Name.toStdString());
    EXPECT_TRUE(fan.Name.startsWith(u"Демо-"_s));
    EXPECT_GE(fan.NormalCharacter.Angles.count(), 3);
    EXPECT_GE(fan.ReversCharacter.Angles.count(), 1);
    for (int i = 0; i < fan.NormalCharacter.Angles.count(); ++i) {
      CubeSpline& s = fan.NormalCharacter.Angles[i].Spline;
      ASSERT_TRUE(s.build());
      EXPECT_LT(s.getY(s.count() - 1), s.getY(0)) << "falling curves";
      EXPECT_LE(s.getX(s.count() - 1), 16);
      EXPECT_LE(s.getMaxima().second, 700);
    }
  }
}

}  // namespace
}  // namespace vx
