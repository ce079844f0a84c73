#include "reports/reach_plot.h"
#include "support/locale_guard.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// A fan that brings 320 m³/min at 300 m, falling by 10 per 40 m; the face
// needs 280 until 500 m and then more as the walls give more gas.
FanReach handMade() {
  FanReach reach;
  reach.working = u"Штрек 7"_s;
  reach.currentLength = 300;
  reach.step = 20;
  reach.rate = 8;
  for (double L : {300.0, 340.0, 380.0, 420.0, 460.0, 480.0, 500.0, 700.0, 900.0, 1100.0}) {
    ReachSample s;
    s.length = L;
    s.Qzp = L < 500 ? 280 : 280 + (L - 500) / 20;
    s.Qzpr = 320 - (L - 300) / 4;
    s.meets = s.Qzpr >= s.Qzp;
    reach.samples.push_back(s);
  }
  reach.limit = 460;
  reach.firstFailure = reach.samples[5];
  return reach;
}

int countColour(const QImage& image, QRect area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == colour) ++n;
  return n;
}

TEST(ReachPlot, MarksTheLimitAndShadesWhatLiesBeyond) {
  const test::LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
  const FanReach reach = handMade();
  QImage image(900, 520, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    paintReachPlot(painter, QRectF(image.rect()), reach);
  }
  const QDir artefacts(QString::fromUtf8(VX_ARTEFACTS));
  image.save(artefacts.filePath(u"reach_plot.png"_s));

  // The limit (460 m of 300…1100) sits in the left fifth of the plot: the
  // shading of the lengths beyond is right of it and never left of it.
  const QRgb shade = qRgb(250, 228, 228);
  const int w = image.width(), h = image.height();
  EXPECT_EQ(countColour(image, QRect(0, 0, w / 8, h), shade), 0);
  EXPECT_GT(countColour(image, QRect(w / 2, 0, w / 2, h), shade), 1000);
  EXPECT_GT(countColour(image, image.rect(), qRgb(20, 130, 60)), 50) << "the limit's line";

  // A fan that reaches every length: nothing shaded, no limit line.
  FanReach whole = reach;
  whole.firstFailure.reset();
  whole.limit = 1100;
  QImage plain(900, 520, QImage::Format_RGB32);
  {
    QPainter painter(&plain);
    paintReachPlot(painter, QRectF(plain.rect()), whole);
  }
  EXPECT_EQ(countColour(plain, plain.rect(), shade), 0);
  EXPECT_EQ(countColour(plain, plain.rect(), qRgb(20, 130, 60)), 0);

  const QByteArray svg = reachPlotSvg(reach);
  QFile file(artefacts.filePath(u"reach_plot.svg"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(svg);
  EXPECT_TRUE(svg.contains("Штрек 7"));
  EXPECT_TRUE(svg.contains("предел 460 м"));
}

}  // namespace
}  // namespace vx::reports
