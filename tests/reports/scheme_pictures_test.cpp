// Every code the lists offer has its picture, and the picture draws.
#include "reports/scheme_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// The picture drawn at 2× its size; the share of pixels it inks.
double ink(const QByteArray& svg, const QString& artefact) {
  // The SVG bytes are parsed as given. Validity is only checked with EXPECT, so an invalid picture
  // still goes on to be drawn and measured.
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  // RGB32 has no alpha, so the image is filled white first; pixels the drawing leaves alone then
  // compare equal to white.
  QImage image(renderer.defaultSize() * 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter lives in its own block so it has finished before the image is saved and its
    // pixels are counted.
    QPainter painter(&image);
    renderer.render(&painter);
  }
  image.save(QStringLiteral(VX_ARTEFACTS "/") + artefact + u".png"_s);
  qint64 inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += image.pixelColor(x, y) != QColor(Qt::white);
  return static_cast<double>(inked) / (image.width() * image.height());
}

TEST(SchemePictures, EveryCodeHasADrawingOfItsOwn) {
  // Drawings from both lists go into one vector, so a code in one list that repeats a drawing of
  // the other is caught too.
  std::vector<QByteArray> seen;
  for (int code : connectionSchemeCodes()) {
    SCOPED_TRACE(code);
    const QByteArray svg = connectionSchemeSvg(code);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_GT(ink(svg, u"connection_"_s + QString::number(code)), 0.03);
    // Each drawing carries its caption, "Схема " followed by its code and a colon, in UTF-8.
    EXPECT_TRUE(svg.contains((u"Схема "_s + QString::number(code) + u':').toUtf8()));
    seen.push_back(svg);
  }
  for (const QString& code : undercutSchemeCodes()) {
    SCOPED_TRACE(code.toStdString());
    const QByteArray svg = undercutSchemeSvg(code);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_GT(ink(svg, u"undercut_"_s + code), 0.03);
    EXPECT_TRUE(svg.contains((u"Схема "_s + code + u':').toUtf8()));
    seen.push_back(svg);
  }
  // After sorting, identical drawings sit next to each other, so adjacent_find returning end()
  // means all are distinct.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no two alike";
  EXPECT_TRUE(connectionSchemeSvg(9).isEmpty());
  EXPECT_TRUE(undercutSchemeSvg(u"1a"_s).isEmpty()) << "Latin a is not a code";
}

}  // namespace
}  // namespace vx::reports
