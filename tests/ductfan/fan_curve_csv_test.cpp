/*
 * Exercises the fan-curve text exchange: a curve family exported to CSV and imported back,
 * two-column cells pasted into one curve, and a curve copied to the clipboard. Values pass through
 * a CurveUnits pair whose factors turn stored m³/s and mm w.c. into shown units on export, and
 * back on import. kShown, with factors 60 and 0.980665, exposes a conversion missing in either
 * direction. Import runs in two steps: parseCurvesCsv yields ImportedCurve records, and
 * applyImportedCurves merges them into a CoolAngleList and returns the first curve it changed. Bad
 * text throws ECurveText carrying a 1-based line, column and reason; refusal() turns that into a
 * comparable tuple.
 */
#include "ductfan/fan_curve_csv.h"

#include "model/file_io.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// daPa in one millimetre of water column.
constexpr double kPa = 0.980665;

// m³/min and daPa: both factors differ from 1, so a conversion forgotten in
// either direction shows.
const CurveUnits kShown{60, kPa, u"м3/мин"_s, u"даПа"_s};
const CurveUnits kStored{1, 1, u"м3/сек"_s, u"мм вод. ст."_s};

using Points = std::vector<std::pair<double, double>>;

CoolAngle curve(int angle, int speed, const Points& points) {
  CoolAngle c(angle);
  c.RotSpeed = speed;
  c.Spline.addPoints(points);
  c.Spline.build();
  return c;
}

// Two curves of one angle at different speeds and one of another angle.
CoolAngleList family() {
  // -5° at speed 0, and 10° at 1500 and at 2950 rpm, so angle 10 is ambiguous without a speed
  // column.
  CoolAngleList list;
  for (const CoolAngle& c : {curve(-5, 0, {{0.5, 310.25}, {1.75, 280.125}, {3.1, 150}}),
                             curve(10, 1500, {{1, 400}, {2.2, 350.5}, {4.4, 120.75}}),
                             curve(10, 2950, {{1.3, 812.5}, {2.9, 700}, {5.05, 260}})})
    list[list.addAngle(c.Angle)] = c;
  return list;
}

Points pointsOf(const CubeSpline& s) {
  Points p;
  for (int i = 0; i < s.count(); ++i) p.emplace_back(s.getX(i), s.getY(i));
  return p;
}

void expectSamePoints(const Points& actual, const Points& expected, const std::string& where) {
  ASSERT_EQ(actual.size(), expected.size()) << where;
  for (size_t i = 0; i < actual.size(); ++i) {
    // A relative tolerance of 1e-12 lets ×60 and ÷60 round trips pass; an expected zero leaves
    // zero tolerance and must come back exact.
    EXPECT_NEAR(actual[i].first, expected[i].first, 1e-12 * std::abs(expected[i].first)) << where;
    EXPECT_NEAR(actual[i].second, expected[i].second, 1e-12 * std::abs(expected[i].second))
        << where;
  }
}

// The error a text raises: (line, column, reason), or (0, 0, "") for none.
template <typename Read>
std::tuple<int, int, QString> refusal(Read read) {
  try {
    read();
  } catch (const ECurveText& e) {
    return {e.line(), e.column(), e.reason()};
  }
  return {0, 0, QString()};
}

TEST(FanCurveCsv, ExportedCurvesComeBackWithTheirPointsInEitherLocale) {
  for (const char* name : {"C", "ru_RU"}) {
    test::LocaleGuard locale{QLocale(QString::fromLatin1(name))};
    const CoolAngleList source = family();
    // Index -1 writes every curve. The 10° curve's first point, 1 m³/s at 400 mm, comes out as 60
    // and 400·0.980665 = 392.266.
    const QString csv = formatCurvesCsv(source, -1, kShown);
    EXPECT_TRUE(csv.startsWith(u"Угол (°),Q (м3/мин),H (даПа),Обороты (об/мин)\n"_s)) << name;
    // 1 m³/s at 400 mm w.c. in m³/min and daPa, "." whatever the locale.
    EXPECT_TRUE(csv.contains(u"\n10,60,392.266,1500\n"_s)) << csv.toStdString();

    // Into a family whose curves have other points, and into an empty one.
    CoolAngleList changed = family();
    // Every curve gets the points (9, 9) and (10, 1), so only an import that replaces points can
    // restore the source.
    for (int i = 0; i < changed.count(); ++i) replacePoints(changed[i].Spline, {{9, 9}, {10, 1}});
    // target is a fresh copy on each pass: once the altered family, once an empty list that must
    // gain all three curves.
    for (CoolAngleList target : {changed, CoolAngleList()}) {
      const int first = applyImportedCurves(target, parseCurvesCsv(csv, kShown));
      ASSERT_EQ(target.count(), source.count()) << name;
      EXPECT_EQ(first, 0);
      for (int i = 0; i < source.count(); ++i) {
        EXPECT_EQ(target[i].Angle, source[i].Angle);
        EXPECT_EQ(target[i].RotSpeed, source[i].RotSpeed);
        EXPECT_TRUE(target[i].Spline.built());
        expectSamePoints(pointsOf(target[i].Spline), pointsOf(source[i].Spline), name);
      }
    }
  }
}

TEST(FanCurveCsv, OneCurveIsExportedAloneAndReplacesOnlyItself) {
  const CoolAngleList source = family();
  // Index 2 exports the 10° curve at 2950 rpm alone: a header line plus one line per point.
  const QString csv = formatCurvesCsv(source, 2, kStored);
  EXPECT_EQ(csv.count(u'\n'), 1 + source[2].Spline.count());
  const std::vector<ImportedCurve> read = parseCurvesCsv(csv, kStored);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].angle, 10);
  EXPECT_EQ(read[0].rotSpeed, 2950);

  CoolAngleList target = family();
  replacePoints(target[1].Spline, {{1, 1}, {2, 2}});
  replacePoints(target[2].Spline, {{1, 1}, {2, 2}});
  // Matching uses angle and speed, so only index 2 changes and is returned; the 10° curve at 1500
  // rpm keeps its points.
  EXPECT_EQ(applyImportedCurves(target, read), 2);
  expectSamePoints(pointsOf(target[2].Spline), pointsOf(source[2].Spline), "replaced");
  expectSamePoints(pointsOf(target[1].Spline), {{1, 1}, {2, 2}}, "same angle, other speed");
  expectSamePoints(pointsOf(target[0].Spline), pointsOf(source[0].Spline), "other angle");
}

TEST(FanCurveCsv, ThreeColumnsMatchByAngleAndAddMissingAngles) {
  CoolAngleList target = family();
  // Rows of a curve apart, unsorted, with a blank line; a Russian
  // spreadsheet's CSV: ";" and decimal commas.
  const QString text = u"Угол;Q;H\r\n-5;2,5;10\r\n\r\n45;3;1\r\n-5;0,5;20\r\n45;1;2\r\n"_s;
  // Without a speed column, -5° matches the family's single -5° curve and 45° is new, added at
  // index 3. Points come back sorted by Q, with the blank line and the rows of other curves
  // between them ignored.
  const int first = applyImportedCurves(target, parseCurvesCsv(text, kStored));
  ASSERT_EQ(target.count(), 4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(target[0].Angle, -5);
  EXPECT_EQ(target[0].RotSpeed, 0);
  expectSamePoints(pointsOf(target[0].Spline), {{0.5, 20}, {2.5, 10}}, "-5");
  EXPECT_EQ(target[3].Angle, 45);
  EXPECT_EQ(target[3].RotSpeed, 0);
  expectSamePoints(pointsOf(target[3].Spline), {{1, 2}, {3, 1}}, "45");

  // An angle the fan has at two speeds needs the speed; nothing changes.
  const CoolAngleList before = target;
  const auto [line, column, reason] = refusal([&] {
    applyImportedCurves(target, parseCurvesCsv(u"-5,1,1\n-5,2,1\n10,1,1\n10,2,1\n"_s, kStored));
  });
  EXPECT_EQ(std::tie(line, column), std::make_tuple(3, 1));
  EXPECT_EQ(reason, texts::kCurveAmbiguousAngle.toString().arg(10));
  ASSERT_EQ(target.count(), before.count());
  for (int i = 0; i < target.count(); ++i)
    expectSamePoints(pointsOf(target[i].Spline), pointsOf(before[i].Spline), "kept");
}

TEST(FanCurveCsv, PastedCellsAndTheClipboardInUnits) {
  // Tab-separated cells accept decimal commas or points, a header row, unsorted rows and a
  // no-break space grouping thousands. With kShown the values are divided back: 90/60 = 1.5 m³/s
  // and 98.0665/0.980665 = 100 mm.
  const struct {
    const char* what;
    QString text;
    CurveUnits units;
    Points points;
  } cases[] = {
      {"decimal commas", u"1,5\t20,25\n3\t18\n"_s, kStored, {{1.5, 20.25}, {3, 18}}},
      {"decimal points", u"1.5\t20.25\r\n3\t18"_s, kStored, {{1.5, 20.25}, {3, 18}}},
      {"titles, unsorted", u"Q\tH\n3\t18\n1,5\t20,25\n"_s, kStored, {{1.5, 20.25}, {3, 18}}},
      {"grouped digits", u"1\u00A0200,5\t10\n60\t20\n"_s, kStored, {{60, 20}, {1200.5, 10}}},
      {"shown units", u"90\t98,0665\n120\t0\n"_s, kShown, {{1.5, 100}, {2, 0}}},
  };
  for (const auto& c : cases)
    expectSamePoints(parsePastedPoints(c.text, c.units), c.points, c.what);

  CubeSpline s;
  s.addPoints({{1.5, 100}, {2.25, 50.5}});
  EXPECT_EQ(formatPointsForClipboard(s, kStored, QLocale(u"ru_RU"_s)), u"1,5\t100\n2,25\t50,5\n"_s);
  // 2.25·60 = 135 and 50.5·0.980665 = 49.5235825, printed in full rather than rounded to fixed
  // decimals.
  EXPECT_EQ(formatPointsForClipboard(s, kShown, QLocale::c()), u"90\t98.0665\n135\t49.5235825\n"_s);
  // What is copied in either locale pastes back as it was.
  for (const char* name : {"C", "ru_RU"}) {
    test::LocaleGuard locale{QLocale(QString::fromLatin1(name))};
    expectSamePoints(parsePastedPoints(formatPointsForClipboard(s, kShown), kShown), pointsOf(s),
                     name);
  }
}

TEST(FanCurveCsv, EveryBadCsvIsRefusedNamingLineAndColumn) {
  const QString notNumber = texts::kCurveNotANumber.toString();
  // Lines and columns count from 1, including header and blank lines. "inf" is not a number. A
  // one-point curve is refused at its row. 1 and 1.0 are equal flows, reported at the repeat's Q
  // cell. Angles must be whole numbers in −90…90. A first row with a number in it is data, so "1O"
  // is a bad angle. A row longer or shorter than the first is refused at its first extra or
  // missing column. Header units must equal the shown units, or the error names the wrong column.
  const struct {
    QString text;
    int line, column;
    QString reason;
  } cases[] = {
      {u"Угол,Q,H\n10,abc,5\n10,2,3\n"_s, 2, 2, notNumber.arg(u"abc"_s)},
      {u"Угол,Q,H\n\n10,1,x\n10,2,3\n"_s, 3, 3, notNumber.arg(u"x"_s)},
      {u"10,1,inf\n10,2,3\n"_s, 1, 3, notNumber.arg(u"inf"_s)},
      {u"10,1,2\n10,2,3\n20,1,1\n"_s, 3, 1, texts::kCurveTooFewPoints.toString()},
      {u"10,1,2\n10,3,3\n10,1.0,4\n"_s, 3, 2, texts::kCurveEqualFlows.toString().arg(1)},
      {u"10,-1,2\n10,2,3\n"_s, 1, 2, texts::kCurveNegative.toString()},
      {u"10,1,2\n10,2,-3\n"_s, 2, 3, texts::kCurveNegative.toString()},
      {u"91,1,2\n91,2,3\n"_s, 1, 1, texts::kCurveBadAngle.toString()},
      {u"10,1,2\n-91,2,3\n"_s, 2, 1, texts::kCurveBadAngle.toString()},
      {u"10.5,1,2\n10.5,2,3\n"_s, 1, 1, texts::kCurveBadAngle.toString()},
      // A first row with numbers in it is data, not titles to skip.
      {u",0.5,100\n10,2,3\n10,3,2\n"_s, 1, 1, texts::kCurveBadAngle.toString()},
      {u"1O,5,100,1450\n10,2,3,1450\n"_s, 1, 1, texts::kCurveBadAngle.toString()},
      {u"10,1,2,1500\n10,2,3,-1\n"_s, 2, 4, texts::kCurveBadRotSpeed.toString()},
      {u"10,1,2\n10,2\n"_s, 2, 3, texts::kCurveColumnCount.toString().arg(3).arg(2)},
      {u"10,1,2,0\n10,2,3,0,7\n"_s, 2, 5, texts::kCurveColumnCount.toString().arg(4).arg(5)},
      {u"a,b,c,d,e\n"_s, 1, 5, texts::kCurveCsvColumns.toString().arg(5)},
      {u"10,1\n"_s, 1, 3, texts::kCurveCsvColumns.toString().arg(2)},
      {u"Угол (°),Q (м3/сек),H (даПа)\n10,1,2\n10,2,3\n"_s, 1, 2,
       texts::kCurveUnitMismatch.toString().arg(u"м3/сек"_s, u"м3/мин"_s)},
      {u"Угол,Q (м3/мин),H (мм вод.ст.)\n"_s, 1, 3,
       texts::kCurveUnitMismatch.toString().arg(u"мм вод.ст."_s, u"даПа"_s)},
      {u"Угол,Q,H\n"_s, 1, 1, texts::kCurveNoPoints.toString()},
      {QString(), 1, 1, texts::kCurveNoPoints.toString()},
  };
  // Each case must match on all three parts: line, column and the reason built from the same texts
  // constant and arguments.
  for (const auto& c : cases) {
    const auto [line, column, reason] = refusal([&] { parseCurvesCsv(c.text, kShown); });
    EXPECT_EQ(line, c.line) << c.text.toStdString();
    EXPECT_EQ(column, c.column) << c.text.toStdString();
    EXPECT_EQ(reason, c.reason) << c.text.toStdString();
  }
  // The whole message says where, in the user's words.
  try {
    parseCurvesCsv(u"10,1,2\n10,2\n"_s, kShown);
    FAIL();
  } catch (const ECurveText& e) {
    EXPECT_EQ(e.message(), u"Строка 2, столбец 3: ожидается столбцов: 3, а их 2"_s);
  }
}

TEST(FanCurveCsv, EveryBadPasteIsRefusedNamingLineAndColumn) {
  const struct {
    QString text;
    int line, column;
    QString reason;
  } cases[] = {
      {u"1\t2\n3\tx\n"_s, 2, 2, texts::kCurveNotANumber.toString().arg(u"x"_s)},
      {u"1.500,25\t2\n3\t4\n"_s, 1, 1, texts::kCurveNotANumber.toString().arg(u"1.500,25"_s)},
      {u"1\t2\t3\n4\t5\t6\n"_s, 1, 3, texts::kCurveColumnCount.toString().arg(2).arg(3)},
      {u"1\t2\n4\n"_s, 2, 2, texts::kCurveColumnCount.toString().arg(2).arg(1)},
      {u"Q\tH\n1\t2\n"_s, 2, 1, texts::kCurveTooFewPoints.toString()},
      {u"1\t2\n3\t4\n1,0\t3\n"_s, 3, 1, texts::kCurveEqualFlows.toString().arg(1)},
      {u"1\t2\n-3\t4\n"_s, 2, 1, texts::kCurveNegative.toString()},
      {u"\n\n"_s, 1, 1, texts::kCurveNoPoints.toString()},
  };
  for (const auto& c : cases) {
    const auto [line, column, reason] = refusal([&] { parsePastedPoints(c.text, kStored); });
    EXPECT_EQ(line, c.line) << c.text.toStdString();
    EXPECT_EQ(column, c.column) << c.text.toStdString();
    EXPECT_EQ(reason, c.reason) << c.text.toStdString();
  }
}

TEST(FanCurveCsv, AbsurdSizesAreRefused) {
  QString points;
  // kMaxCurvePoints + 1 rows of one 0° curve; the row past the limit is refused.
  for (int i = 0; i <= kMaxCurvePoints; ++i) points += u"0,%1,1\n"_s.arg(i);
  auto [line, column, reason] = refusal([&] { parseCurvesCsv(points, kStored); });
  EXPECT_EQ(std::tie(line, column), std::make_tuple(kMaxCurvePoints + 1, 1));
  EXPECT_EQ(reason, texts::kCurveTooManyPoints.toString().arg(kMaxCurvePoints));

  QString pasted;
  for (int i = 0; i <= kMaxCurvePoints; ++i) pasted += u"%1\t1\n"_s.arg(i);
  std::tie(line, column, reason) = refusal([&] { parsePastedPoints(pasted, kStored); });
  EXPECT_EQ(std::tie(line, column), std::make_tuple(kMaxCurvePoints + 1, 1));

  // A text one character over kMaxCurveCsvBytes is refused by either parser, whatever it holds.
  const QString huge(kMaxCurveCsvBytes + 1, u'1');
  EXPECT_EQ(std::get<2>(refusal([&] { parsePastedPoints(huge, kStored); })),
            texts::kCurveTextTooLarge.toString());
  EXPECT_EQ(std::get<2>(refusal([&] { parseCurvesCsv(huge, kStored); })),
            texts::kCurveTextTooLarge.toString());

  QString curves;
  // Each row has a different speed, so each is a separate one-point curve. Too many curves is
  // reported at the first row over the limit, ahead of any too-few-points check.
  for (int i = 0; i <= kMaxFamilyCurves; ++i) curves += u"0,1,1,%1\n"_s.arg(i);
  std::tie(line, column, reason) = refusal([&] { parseCurvesCsv(curves, kStored); });
  EXPECT_EQ(std::tie(line, column), std::make_tuple(kMaxFamilyCurves + 1, 1));
  EXPECT_EQ(reason, texts::kCurveTooManyCurves.toString().arg(kMaxFamilyCurves));

  // A family already full takes no new curve, and stays as it was.
  CoolAngleList full;
  for (int i = 0; i < kMaxFamilyCurves; ++i) full[full.addAngle(0)].RotSpeed = i;
  std::tie(line, column, reason) = refusal([&] {
    applyImportedCurves(full, parseCurvesCsv(u"0,1,1,5\n0,2,1,5\n1,1,1,0\n1,2,1,0\n"_s, kStored));
  });
  EXPECT_EQ(std::tie(line, column), std::make_tuple(3, 1));
  EXPECT_EQ(full.count(), kMaxFamilyCurves);
  // Curve 5 still has no points: a refused import changes nothing, not even the curve it matched.
  EXPECT_EQ(full[5].Spline.count(), 0);
}

TEST(FanCurveCsv, FilesAreReadAsUtf8Only) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"кривые.csv"_s);
  const auto write = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // A spreadsheet's byte order mark and CR LF.
  write("\xEF\xBB\xBF" + formatCurvesCsv(family(), 0, kShown).replace(u"\n"_s, u"\r\n"_s).toUtf8());
  // A UTF-8 byte order mark and CR LF line ends are accepted.
  const std::vector<ImportedCurve> read = readCurvesCsv(path, kShown);
  ASSERT_EQ(read.size(), 1u);
  expectSamePoints(read[0].points, pointsOf(family()[0].Spline), "file");

  // The same header in Windows-1251.
  write("\xD3\xE3\xEE\xEB,Q,H\n10,1,2\n10,2,3\n");
  // Bytes that are not UTF-8 make readCurvesCsv throw EFileIo rather than ECurveText.
  EXPECT_THROW(readCurvesCsv(path, kShown), EFileIo);
}

}  // namespace
}  // namespace vx
