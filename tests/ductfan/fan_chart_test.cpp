/*
 * Checks drawFanChart and the report helpers built on it in two ways. One renders into a 560×297
 * image and counts strongly red or blue pixels in chosen rectangles. The other paints onto a
 * recording device and inspects the lines, polylines, ellipses and texts it captured. family()
 * supplies two curves on fixed axes, duct() a parabola through the required point, and each test
 * sets FanChart fields before drawing. The pixel arithmetic assumes a 35-pixel margin on every
 * side, so the plot is 490×227 pixels; grid lines are told from borders by their grey colour and
 * their start beside an axis.
 */
#include "ductfan/fan_chart.h"

#include "model/number_format.h"
#include "support/locale_guard.h"
#include "support/recording_paint_device.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// One falling curve from 700 mm at 1 m³/s to 100 mm at 9 m³/s, a second one
// lower, on axes 0…10 m³/s and 0…1000 mm.
CoolerCharacter family() {
  CoolerCharacter c;
  c.MaxQ = 10;
  c.MaxH = 1000;
  c.dq = 1;
  c.dh = 100;
  for (auto [angle, top] : {std::pair{10, 700.0}, {0, 500.0}}) {
    CoolAngle& curve = c.Angles[c.Angles.addAngle(angle)];
    // Five points at Q = 1, 3, 5, 7, 9 with H = top − (top − 100)·i²/16, falling from top to 100
    // mm; for top 700 the middle point (i = 2) is 700 − 600·4/16 = 550. The splines are left
    // unbuilt here, so the working-point test builds its own copy before intersecting.
    for (int i = 0; i <= 4; ++i) curve.Spline.addPoint(1 + 2 * i, top - (top - 100) * i * i / 16.0);
  }
  return c;
}

// The duct characteristic H = k·Q² through the required point.
CubeSpline duct(double Q, double H) {
  CubeSpline s;
  // Thirteen points at Q = 0…12 on H = (H/Q²)·Q². For duct(6, 400), k ≈ 11.1 and the curve passes
  // 400 mm at 6 m³/s. Q must be non-zero.
  for (int i = 0; i <= 12; ++i) s.addPoint(i, H / (Q * Q) * i * i);
  s.build();
  return s;
}

// Counts the pixels of the inclusive rectangle (QRect's right and bottom belong to it) for which
// the predicate holds.
int count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
  return n;
}

bool red(QColor c) {
  return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool blue(QColor c) {
  return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

QImage render(const FanChart& chart, CoolerCharacter c, const char* artefact) {
  QImage image(560, 297, QImage::Format_RGB32);
  {
    // The painter lives in its own scope so painting is finished before the image is saved and
    // returned.
    QPainter painter(&image);
    drawFanChart(painter, image.rect(), chart, c);
  }
  image.save(QStringLiteral(VX_ARTEFACTS "/") + QString::fromLatin1(artefact) + u".png"_s);
  return image;
}

TEST(FanChart, SelectedCurveRedAndWorkingPointBlue) {
  const CubeSpline pipe = duct(6, 400);
  FanChart chart;
  chart.duct = &pipe;
  chart.Qreq = 6;
  chart.Hreq = 400;
  chart.selectedCurve = 1;  // the 10° curve (angles ascend)
  chart.title = u"Демо"_s;
  CoolerCharacter c = family();
  const QImage image = render(chart, c, "chart_working_point");

  EXPECT_GT(count(image, image.rect(), red), 100) << "the selected curve";
  // The working point: where the duct crosses the selected curve.
  CoolerCharacter built = family();
  built.Angles[1].Spline.build();
  // The expected working point is recomputed independently from the duct and the built 10° spline;
  // q > 0 confirms they cross.
  const auto [q, h] = intersectSplines(&pipe, &built.Angles[1].Spline);
  ASSERT_GT(q, 0);
  // Plot mapping: kx = 490/10 = 49 px per m³/s and ky = 227/1000 px per mm, with one pixel of
  // offset from each axis. For example, q = 6 gives x = 35 + 1 + 294 = 330.
  const int plotLeft = 35, plotBottom = 297 - 35;
  const double kx = (560 - 70) / 10.0, ky = (297 - 70) / 1000.0;
  const int x = plotLeft + 1 + static_cast<int>(std::nearbyint(q * kx));
  const int y = plotBottom - 1 - static_cast<int>(std::nearbyint(h * ky));
  // A 15×15 box centred on the computed pixel allows for rounding and the circle's radius.
  EXPECT_GT(count(image, QRect(x - 7, y - 7, 15, 15), blue), 10)
      << "a blue circle at " << x << "," << y;
  // The band across the plot's middle is where a red warning would appear; the required point lies
  // within the curve's range, so the band stays free of red.
  EXPECT_EQ(count(image, QRect(200, 90, 160, 20), red), 0) << "no warning: the fan gives enough";
}

TEST(FanChart, WarningWhenTheRequiredPointLiesBeyondTheCurve) {
  const CubeSpline pipe = duct(9.5, 400);
  FanChart chart;
  chart.duct = &pipe;
  chart.Qreq = 9.5;  // past the curve's last point at 9 m³/s
  chart.Hreq = 400;
  chart.selectedCurve = 0;
  chart.onlySelected = true;
  const QImage warned = render(chart, family(), "chart_warning");
  // At Q = 5 the 0° curve gives 500 − 400·4/16 = 400 mm, so 200 mm lies under it and no warning is
  // expected.
  chart.Qreq = 5;
  chart.Hreq = 200;
  const QImage fine = render(chart, family(), "chart_no_warning");
  // A 16-pixel band through the plot's vertical middle, inset 60 pixels from each side: x from 95
  // over 370 pixels.
  const QRect middle(35 + 60, 297 / 2 - 8, 560 - 70 - 120, 16);
  // The warning must add at least 50 red pixels to that band compared with the render that needs
  // none.
  EXPECT_GT(count(warned, middle, red), count(fine, middle, red) + 50);
}

TEST(FanChart, FamilyWithoutCurvesShowsItsFrameOnly) {
  CoolerCharacter empty;
  FanChart chart;
  const CubeSpline pipe = duct(6, 400);
  chart.duct = &pipe;
  const QImage image = render(chart, empty, "chart_no_curves");
  EXPECT_EQ(count(image, image.rect(), red), 0);
  EXPECT_EQ(count(image, image.rect(), blue), 0) << "no duct drawn without curves";
  // Between 50 and 2000 non-white pixels in the centre: framed text, but no filled area.
  EXPECT_LT(count(image, QRect(200, 130, 160, 30), [](QColor c) { return c != QColor(Qt::white); }),
            2000);
  EXPECT_GT(count(image, QRect(200, 130, 160, 30), [](QColor c) { return c != QColor(Qt::white); }),
            50)
      << "the framed text in the middle";
}

TEST(FanChart, ReportPictureIsAJpegOfTheReportSize) {
  const CubeSpline pipe = duct(12, 1200);
  FanChart chart;
  chart.duct = &pipe;
  chart.Qreq = 12;  // beyond the axes: they are widened to hold it
  chart.Hreq = 1200;
  chart.selectedCurve = 0;
  const JpegPicture picture = reportFanChart(chart, family());
  // 0xFF 0xD8 is the JPEG start-of-image marker.
  ASSERT_TRUE(picture.bytes().startsWith("\xFF\xD8"));
  const QImage image = picture.toImage();
  EXPECT_EQ(image.size(), QSize(560, 297));
  image.save(QStringLiteral(VX_ARTEFACTS "/report_chart.png"));
}

// The chart painted on a recording device of the report picture's size.
std::unique_ptr<test::RecordingPaintDevice> record(const FanChart& chart, CoolerCharacter c) {
  auto device = std::make_unique<test::RecordingPaintDevice>(560, 297);
  QPainter painter(device.get());
  drawFanChart(painter, QRect(0, 0, 560, 297), chart, c);
  return device;
}

const QColor kGridGrey(128, 128, 128);
constexpr int kPlotLeft = 35, kPlotRight = 560 - 35, kPlotTop = 35, kPlotBottom = 297 - 35;

// Grid lines are the grey lines that start on the axes' first pixels (the
// right and top borders start at the corners).
int verticalGridLines(const test::RecordingPaintDevice& d) {
  int n = 0;
  // A vertical grid line has equal x ends, starts on the row just above the bottom axis and runs
  // upward; each match adds 1.
  for (const QLineF& l : d.linesIn(kGridGrey))
    n += l.x1() == l.x2() && l.y1() == kPlotBottom - 1 && l.y2() < l.y1();
  return n;
}
int horizontalGridLines(const test::RecordingPaintDevice& d) {
  int n = 0;
  // A horizontal grid line has equal y ends and runs rightward from the column just right of the
  // left axis.
  for (const QLineF& l : d.linesIn(kGridGrey))
    n += l.y1() == l.y2() && l.x1() == kPlotLeft + 1 && l.x2() > l.x1();
  return n;
}

TEST(FanChart, TitlesUnitsAndScaleLabelsFollowTheDisplayUnits) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  struct Case {
    int qDims, hDims;
    QString qTitle, hTitle;
    QString firstQLabel;  // at 1 m³/s
    QString firstHLabel;  // at 100 mm w.c.
    QString lastQLabel;   // at 10 m³/s
  };
  // qDims and hDims choose display units: 1 m³/s shows as 60,0 m³/min and 100 mm w.c. as 98,1 daPa
  // (×0.980665). Every expected label carries three significant digits.
  const Case cases[] = {
      {0, 0, u"Q, м3/с"_s, u"H, даПа"_s, u"1,00"_s, u"98,1"_s, u"10,0"_s},
      {1, 1, u"Q, м3/мин"_s, u"H, мм.вод.ст."_s, u"60,0"_s, u"100"_s, u"600"_s},
      {1, 0, u"Q, м3/мин"_s, u"H, даПа"_s, u"60,0"_s, u"98,1"_s, u"600"_s},
  };
  for (const Case& c : cases) {
    FanChart chart;
    chart.qDims = c.qDims;
    chart.hDims = c.hDims;
    chart.title = u"Демо-6"_s;
    const auto device = record(chart, family());
    const QStringList texts = device->textList();
    SCOPED_TRACE(texts.join(u" | "_s).toStdString());
    for (const QString& expected :
         {c.qTitle, c.hTitle, u"Демо-6"_s, c.firstQLabel, c.firstHLabel, c.lastQLabel})
      EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_EQ(texts.count(u"0,00"_s), 2) << "the two origin values";
    // Numbers in plain fixed notation: no digit grouping.
    const QRegularExpression number(u"^-?[0-9]+(,[0-9]+)?$"_s);
    // Only texts whose first character is a digit are checked, so axis titles and the chart title
    // are skipped.
    for (const QString& t : texts)
      if (t.front().isDigit()) {
        EXPECT_TRUE(number.match(t).hasMatch()) << t.toStdString();
      }
  }
}

TEST(FanChart, LabelsNeverOverlapAndLargeNumbersAreNotGrouped) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  CoolerCharacter c = family();
  // 2000/16 = 125 vertical grid lines on 490 pixels, and 5000/25 = 200 horizontal ones on 227
  // pixels.
  c.MaxQ = 2000;  // 2000 m³/s on 490 pixels, a line every 4 pixels
  c.dq = 16;
  c.MaxH = 5000;
  c.dh = 25;
  FanChart chart;
  chart.qDims = 1;
  chart.hDims = 1;
  const auto device = record(chart, c);
  EXPECT_EQ(verticalGridLines(*device), 125) << "every line has its pixel";
  EXPECT_EQ(horizontalGridLines(*device), 200);
  std::vector<double> centres;
  // Texts below the plot's bottom are the Q-axis labels; the origin value is left out.
  for (const auto& t : device->texts)
    if (t.position.y() > kPlotBottom && t.text != u"0,00"_s) centres.push_back(t.position.x());
  ASSERT_GE(centres.size(), 3u);
  std::sort(centres.begin(), centres.end());
  // Neighbouring label positions must be at least the width of "0.00" apart, so labels are thinned
  // rather than drawn over each other.
  for (size_t i = 1; i < centres.size(); ++i)
    EXPECT_GE(centres[i] - centres[i - 1], QFontMetrics(QFont()).horizontalAdvance(u"0.00"_s))
        << "labels " << i - 1 << " and " << i;
  // Four-digit values in plain fixed notation.
  const QRegularExpression plain(u"^[0-9]{4,}$"_s);
  EXPECT_TRUE(device->textList().indexOf(plain) >= 0)
      << device->textList().join(u' ').toStdString();
}

TEST(FanChart, ZeroStepsAndEqualAxisEndsDrawNoGridAndEqualEndsNoCurves) {
  struct Case {
    const char* what;
    double dq, MinQ, MaxQ;
    bool usableScale;
  };
  // dq = 0 keeps the H scale usable, with ten lines at 100 mm; MinQ = MaxQ gives a Q range of zero
  // width.
  const Case cases[] = {
      {"dq = 0", 0, 0, 10, true},
      {"MaxQ = MinQ", 1, 5, 5, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CoolerCharacter c = family();
    c.dq = k.dq;
    c.MinQ = k.MinQ;
    c.MaxQ = k.MaxQ;
    FanChart chart;
    const CubeSpline pipe = duct(6, 400);
    chart.duct = &pipe;
    chart.Qreq = 6;
    chart.Hreq = 400;
    chart.selectedCurve = 0;
    const auto device = record(chart, c);
    EXPECT_EQ(verticalGridLines(*device), 0);
    // Without a scale along Q nothing has its place on the plot; the frame,
    // titles and origin values remain.
    EXPECT_EQ(horizontalGridLines(*device), k.usableScale ? 10 : 0);
    EXPECT_EQ(device->linesIn(Qt::black).size(), 2u) << "the frame";
    // Polylines are the curves and the duct, and ellipses are the required and working points.
    // Both appear only with a usable Q scale.
    EXPECT_EQ(!device->polylines.empty(), k.usableScale) << "curves and the duct";
    EXPECT_EQ(!device->ellipses.empty(), k.usableScale) << "required and working points";
    const QStringList texts = device->textList();
    EXPECT_TRUE(texts.contains(u"Q, м3/с"_s) && texts.contains(u"H, даПа"_s));
    EXPECT_TRUE(texts.contains(formatFixed(k.MinQ, 2)) && texts.contains(formatFixed(0, 2)));
  }
}

TEST(FanChart, WithoutADuctNoRequiredPointNoDuctNoWorkingPointNoWarning) {
  FanChart chart;
  chart.Qreq = 9.5;  // would warn with a duct
  chart.Hreq = 400;
  chart.selectedCurve = 0;
  const auto device = record(chart, family());
  EXPECT_TRUE(device->ellipses.empty());
  EXPECT_EQ(device->polylines.size(), 2u) << "the two curves only";
  EXPECT_FALSE(device->textList().contains(kDutyMismatch.toString()));
}

// Hostile axes: the picture stays what the chart draws, at the cost of the
// plot's pixels, not of the number of grid steps.
TEST(FanChart, GridCostIsBoundedByThePlotWhateverTheSteps) {
  struct Case {
    const char* what;
    double MaxQ, dq, MaxH, dh;
  };
  const Case cases[] = {
      {"tiny dh", 10, 1, 1000, 1e-300},
      {"tiny dq", 10, 1e-300, 1000, 100},
      {"huge MaxH", 10, 1, 1e300, 100},
      {"huge MaxQ, tiny step", 1e300, 1e-300, 1e300, 1e-300},
      {"huge steps", 10, 1e300, 1000, 1e300},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CoolerCharacter c = family();
    c.MaxQ = k.MaxQ;
    c.dq = k.dq;
    c.MaxH = k.MaxH;
    c.dh = k.dh;
    const auto device = record(FanChart{}, c);
    // At most a line per pixel from the axis (offset 0) to its other end.
    EXPECT_LE(verticalGridLines(*device), kPlotRight - kPlotLeft + 1);
    EXPECT_LE(horizontalGridLines(*device), kPlotBottom - kPlotTop + 1);
    EXPECT_LE(device->texts.size(), 200u);
  }
  // Where lines crowd, every pixel of the axis holds one, each drawn once.
  CoolerCharacter dense = family();
  // With dh = 1e-300 over 0…1000 mm, every row of the 228-pixel plot height must hold exactly one
  // line.
  dense.dh = 1e-300;
  const auto device = record(FanChart{}, dense);
  std::set<double> rows;
  for (const QLineF& l : device->linesIn(kGridGrey))
    if (l.y1() == l.y2() && l.x1() == kPlotLeft + 1) {
      EXPECT_TRUE(rows.insert(l.y1()).second) << "row " << l.y1() << " twice";
    }
  EXPECT_EQ(rows.size(), static_cast<size_t>(kPlotBottom - kPlotTop + 1)) << "from 0 to 1000 mm";
}

TEST(FanChart, ReportPictureOfAnExtremeDutyKeepsItsGridWithinThePicture) {
  // A flexible duct far too long for its diameter: 3.5·10⁹ daPa.
  FanChart chart;
  // Hreq in mm w.c. is 3.5·10⁹ daPa divided by 0.980665 daPa per mm; the duct passes through it at
  // 2 m³/s.
  const CubeSpline pipe = duct(2, 3.5e9 / 0.980665);
  chart.duct = &pipe;
  chart.Qreq = 2;
  chart.Hreq = 3.5e9 / 0.980665;
  chart.selectedCurve = 0;
  const CoolerCharacter axes = reportAxes(chart, family());
  EXPECT_EQ(axes.MaxH, chart.Hreq) << "the axis is widened to the required point";
  const auto device = record(chart, axes);
  // With MaxH near 3.6·10⁹ mm and dh 100, the horizontal grid still stays within one line per
  // pixel row.
  EXPECT_LE(horizontalGridLines(*device), kPlotBottom - kPlotTop + 1);
  EXPECT_EQ(reportChartImage(chart, family()).size(), QSize(560, 297));
}

}  // namespace
}  // namespace vx
