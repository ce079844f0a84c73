/*
 * Covers the fan editor's helpers one group at a time. These are name checks against forbidden
 * characters and taken names, parsing of blade angles and speeds, curve sorting, and fitting H = A
 * − B·Q² through two points. Also covered are the FanChartGeometry returned by drawFanChart, axis
 * widening for report and window, and the empty-database picture. A chosen fan is then followed
 * from makeFanChoice into a Doc and into a project table row. Saving a database must leave an
 * unreadable fan file untouched. fanWithCurves builds curves at -5° and 10°, so index 1 is the 10°
 * curve.
 */
#include "ductfan/fan_editing.h"

#include "ductfan/fan_files.h"
#include "model/project.h"
#include "model/project_commands.h"
#include "model/project_rules.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

CoolerStore fanWithCurves(const QString& name) {
  CoolerStore fan;
  fan.Name = name;
  CoolerCharacter& c = fan.NormalCharacter;
  c.MaxQ = 10;
  c.MaxH = 1000;
  c.dq = 1;
  c.dh = 100;
  for (auto [angle, top] : {std::pair{10, 700.0}, {-5, 500.0}}) {
    CoolAngle& curve = c.Angles[c.Angles.addAngle(angle)];
    for (int i = 0; i <= 4; ++i) curve.Spline.addPoint(1 + 2 * i, top - (top - 100) * i * i / 16.0);
    curve.Spline.build();
  }
  return fan;
}

TEST(FanNames, CharacterRuleAndUniqueness) {
  const struct {
    QString name;
    bool refused;
  } cases[] = {{u"ВМ-6"_s, false}, {u"ВМ:6"_s, true}, {u"ВМ/6"_s, true},
               {u"ВМ\\6"_s, true}, {u"ВМ;6"_s, true}, {u"ВМ 6 (2)"_s, false}};
  // ":", "/", "\" and ";" are refused, while spaces and brackets are allowed.
  for (const auto& c : cases)
    EXPECT_EQ(!fanNameCharacterError(c.name).isEmpty(), c.refused) << c.name.toStdString();
  EXPECT_EQ(fanNameCharacterError(u"a;b"_s), texts::kFanNameBadCharacters.toString());

  FanDatabase db{QString{}};
  db.add(fanWithCurves(u"Демо-6"_s));
  // Names compare without regard to letter case.
  EXPECT_EQ(fanNameTakenError(db, u"ДЕМО-6"_s), texts::kFanNameTaken.toString());
  EXPECT_TRUE(fanNameTakenError(db, u"Демо-7"_s).isEmpty());
}

TEST(FanCurves, AngleAndSpeedInputs) {
  // Angles are integers in −90…90; speeds tolerate surrounding spaces. Fractions, letters and
  // empty text give nothing.
  const struct {
    QString text;
    std::optional<int> angle, speed;
  } cases[] = {{u"0"_s, 0, 0},
               {u"-90"_s, -90, std::nullopt},
               {u"90"_s, 90, 90},
               {u"91"_s, std::nullopt, 91},
               {u"abc"_s, std::nullopt, std::nullopt},
               {u"1.5"_s, std::nullopt, std::nullopt},
               {u""_s, std::nullopt, std::nullopt},
               {u" 1500 "_s, std::nullopt, 1500}};
  for (const auto& c : cases) {
    EXPECT_EQ(parseBladeAngle(c.text), c.angle) << c.text.toStdString();
    EXPECT_EQ(parseRotSpeed(c.text), c.speed) << c.text.toStdString();
  }
}

TEST(FanCurves, SortedByAngleThenSpeedKeepingPoints) {
  CoolAngleList curves;
  for (auto [angle, speed] : {std::pair{10, 3000}, {-5, 1500}, {10, 1500}, {-5, 1000}}) {
    CoolAngle& c = curves[curves.addAngle(angle)];
    c.RotSpeed = speed;
    // Each curve's first point has Q equal to its speed, so the check below can tell whether the
    // points moved with their curve.
    c.Spline.addPoint(speed, angle);
  }
  // The curve at index 0 is set to 20°, so sortCurves must reorder existing items, not only keep
  // insertion order.
  curves[0].Angle = 20;  // an edited curve now out of place
  sortCurves(curves);
  const std::pair<int, int> expected[] = {{-5, 1000}, {10, 1500}, {10, 3000}, {20, 1500}};
  ASSERT_EQ(curves.count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(curves[i].Angle, expected[i].first);
    EXPECT_EQ(curves[i].RotSpeed, expected[i].second);
    EXPECT_EQ(curves[i].Spline.getX(0), expected[i].second);  // the points moved with it
  }
  EXPECT_EQ(curveCaption(curves[0]), u"-5°, 1000 об/мин"_s);
}

TEST(FanSelection, ParabolaThroughTwoPoints) {
  // For (1, 400) and (3, 200): B = 200/8 = 25 and A = 400 + 25 = 425. The order of the points must
  // not matter, and equal heads give B = 0.
  const struct {
    double Q1, H1, Q2, H2;
  } cases[] = {{1, 400, 3, 200}, {3, 200, 1, 400}, {2, 300, 5, 300}, {0, 500, 4, 100}};
  for (const auto& c : cases) {
    const auto p = fitParabola(c.Q1, c.H1, c.Q2, c.H2);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->A - p->B * c.Q1 * c.Q1, c.H1, 1e-9);
    EXPECT_NEAR(p->A - p->B * c.Q2 * c.Q2, c.H2, 1e-9);
  }
  EXPECT_FALSE(fitParabola(2, 300, 2, 250));
}

TEST(FanChartGeometry, PixelsAndFlowsAgreeWithTheDrawing) {
  CoolerStore fan = fanWithCurves(u"Г"_s);
  FanChart chart;
  chart.selectedCurve = 1;  // drawn last: the curves share their last point
  QImage image(560, 297, QImage::Format_RGB32);
  FanChartGeometry g;
  {
    QPainter painter(&image);
    g = drawFanChart(painter, image.rect(), chart, fan.NormalCharacter);
  }
  EXPECT_EQ(g.left, 35);
  EXPECT_EQ(g.bottom, 297 - 35);
  EXPECT_DOUBLE_EQ(g.kx, 490.0 / 10);
  // toleranceQ is three pixels expressed in flow units.
  EXPECT_DOUBLE_EQ(g.toleranceQ(), 3 / g.kx);
  // The selected curve is red where the geometry puts its points.
  const CubeSpline& s = fan.NormalCharacter.Angles[1].Spline;
  for (int i = 0; i < s.count(); ++i) {
    // pixelOf maps a point to its pixel; qAt and hAt invert it to within one pixel's worth of flow
    // and head.
    const QPoint p = g.pixelOf(s.getX(i), s.getY(i));
    const QColor c = image.pixelColor(p);
    EXPECT_GT(c.red(), 200) << i;
    EXPECT_LT(c.green(), 80) << i;
    EXPECT_NEAR(g.qAt(p.x()), s.getX(i), 1 / g.kx);
    EXPECT_NEAR(g.hAt(p.y()), s.getY(i), 1 / g.ky);
  }
}

TEST(FanChartGeometry, WideningIsSharedByReportAndWindow) {
  CoolerCharacter c = fanWithCurves(u"Г"_s).NormalCharacter;
  c.MinQ = 2;
  c.MinH = 100;
  CoolerCharacter window = c;
  // The window widens in place: MaxQ grows to 12 and MinH drops to 50, while MinQ stays at 2.
  widenToRequired(window, 12, 50, false);
  EXPECT_EQ(window.MaxQ, 12);
  EXPECT_EQ(window.MinH, 50);
  EXPECT_EQ(window.MinQ, 2);
  FanChart chart;
  chart.Qreq = 1;
  chart.Hreq = 400;
  // reportAxes lowers MinQ to the required flow 1 but keeps MaxH, since 400 lies within 1000.
  const CoolerCharacter report = reportAxes(chart, c);
  EXPECT_EQ(report.MinQ, 1);
  EXPECT_EQ(report.MaxH, 1000);
  EXPECT_DOUBLE_EQ(report.MinH, 100);  // k·MinQ² = 400 lies above it
  chart.Qreq = 4;
  chart.Hreq = 160;  // k = 10: the floor at MinQ 2 is 40
  EXPECT_DOUBLE_EQ(reportAxes(chart, c).MinH, 40);
}

TEST(FanChartGeometry, EmptyDatabaseIsSaidInTheChart) {
  QImage image(560, 297, QImage::Format_RGB32);
  // The black fill comes first, so any white found afterwards comes from drawNoFansChart.
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    drawNoFansChart(painter, image.rect(), FanChart{});
  }
  // White filled, with grey text and frame in the middle only.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  int marked = 0;
  for (int x = 35; x < 525; ++x) marked += image.pixelColor(x, 148) != QColor(Qt::white);
  EXPECT_GT(marked, 10);
}

TEST(FanSelection, ChoiceWritesItsFiveFields) {
  const CoolerStore fan = fanWithCurves(u"Демо"_s);
  CubeSpline duct;
  for (int i = 0; i <= 10; ++i) duct.addPoint(i, 20.0 * i * i);
  duct.build();
  FanChart chart;
  chart.duct = &duct;
  chart.Qreq = 4;
  chart.Hreq = 320;
  const FanChoice choice = makeFanChoice(fan, 1, chart);
  EXPECT_EQ(choice.CoolerAngle, 10);
  EXPECT_EQ(choice.COOLCHARPIC.toImage().size(), QSize(560, 297));
  // Index 2 is past the two curves and throws std::out_of_range.
  EXPECT_THROW(makeFanChoice(fan, 2, chart), std::out_of_range);

  Doc d;
  // The Doc receives the fan name, the curve index, its angle in degrees, the picture and the fan
  // as XML that loads back with both curves.
  writeFanChoice(d, choice);
  EXPECT_EQ(d.Fan, u"Демо"_s);
  EXPECT_EQ(d.ActiveCoolerAngle, 1);
  EXPECT_EQ(d.CoolerAngle, 10);
  EXPECT_EQ(d.COOLCHARPIC, choice.COOLCHARPIC);
  CoolerStore back;
  back.loadFromXml(d.CoolerStore);
  EXPECT_EQ(back.NormalCharacter.Angles.count(), 2);

  Project project;
  installProjectTableRules(project);
  test::ScriptedPrompts prompts;
  ProjectCommands commands{project, prompts};
  // A working row is added and posted first, so writeFanChoice acts on a row in browse state.
  commands.add(NewRowKind::Working);
  project.table().setValue(Field::shtrek, u"Штрек"_s);
  project.table().post();
  writeFanChoice(project, choice);
  // writeFanChoice leaves the row in edit mode; the values are stored only after post.
  EXPECT_NE(project.table().state(), EditState::Browse);
  project.table().post();
  EXPECT_EQ(project.table().value(Field::Fan).toString(), u"Демо"_s);
  EXPECT_EQ(project.table().value(Field::ActiveCoolerAngle).toInt(), 1);
  EXPECT_EQ(project.table().value(Field::CoolerAngle).toInt(), 10);
  EXPECT_EQ(project.table().value(Field::CoolerStore).toString(), choice.CoolerStore);
  EXPECT_EQ(project.table().value(Field::COOLCHARPIC).toByteArray(), choice.COOLCHARPIC.bytes());
}

TEST(FanDatabaseSave, AnUnreadableFileIsNeverOverwritten) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  // A readable fan in a ".clr" file, and an unreadable ".cl2" of the same
  // name that its save would otherwise replace.
  CoolerStore fan = fanWithCurves(u"ВМ"_s);
  // The fan is saved as ".clr", so the broken ".cl2" of the same name is the file its next save
  // would replace.
  saveFanFile(fan, folder, folder.filePath(u"ВМ.clr"_s));
  {
    QFile broken(folder.filePath(u"ВМ.cl2"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(kCoolerFileId.toString().toLatin1()) + "\r\nбитый");
  }
  const QByteArray brokenBytes = [&] {
    QFile f(folder.filePath(u"ВМ.cl2"_s));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  FanDatabase db(folder.path());
  QStringList errors;
  db.reload([&](const QString& e) { errors << e; });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(db.unreadableFiles(), QStringList{u"ВМ.cl2"_s});
  db.saveAll();
  QFile f(folder.filePath(u"ВМ.cl2"_s));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), brokenBytes);
  // The save goes to "ВМ [0].cl2" instead, leaving the unreadable file byte for byte as it was.
  EXPECT_TRUE(folder.exists(u"ВМ [0].cl2"_s));
}

}  // namespace
}  // namespace vx
