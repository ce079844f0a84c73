#include "ductfan/fan_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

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
    for (int i = 0; i <= 4; ++i) curve.Spline.addPoint(1 + 2 * i, top - (top - 100) * i * i / 16.0);
  }
  return c;
}

// The duct characteristic H = k·Q² through the required point.
CubeSpline duct(double Q, double H) {
  CubeSpline s;
  for (int i = 0; i <= 12; ++i) s.addPoint(i, H / (Q * Q) * i * i);
  s.build();
  return s;
}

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
  const auto [q, h] = intersectSplines(&pipe, &built.Angles[1].Spline);
  ASSERT_GT(q, 0);
  const int plotLeft = 35, plotBottom = 297 - 35;
  const double kx = (560 - 70) / 10.0, ky = (297 - 70) / 1000.0;
  const int x = plotLeft + 1 + static_cast<int>(std::nearbyint(q * kx));
  const int y = plotBottom - 1 - static_cast<int>(std::nearbyint(h * ky));
  EXPECT_GT(count(image, QRect(x - 7, y - 7, 15, 15), blue), 10)
      << "a blue circle at " << x << "," << y;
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
  chart.Qreq = 5;
  chart.Hreq = 200;
  const QImage fine = render(chart, family(), "chart_no_warning");
  const QRect middle(35 + 60, 297 / 2 - 8, 560 - 70 - 120, 16);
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
  ASSERT_TRUE(picture.bytes().startsWith("\xFF\xD8"));
  const QImage image = picture.toImage();
  EXPECT_EQ(image.size(), QSize(560, 297));
  image.save(QStringLiteral(VX_ARTEFACTS "/report_chart.png"));
}

}  // namespace
}  // namespace vx
