/*
 * Provides the measuring device and the fonts that every layout shares: a 1×1 image given the
 * layout's resolution, and fonts sized in its dots.
 */
#include "reports/units.h"

#include <QImage>

#include <cmath>

namespace vx::reports {

const QPaintDevice* layoutDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    // 1200 dots per inch divided by 0.0254 m per inch gives 47244 dots per metre after rounding.
    const int dotsPerMeter = static_cast<int>(std::lround(kDotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return &device;
}

QFont documentFont(const QString& family, double sizePt, bool bold, bool italic) {
  QFont font(family);
  // The size is kept at least 1 pixel, so 0.01 pt, which is 0.17 dots and rounds to 0, still gives
  // a usable font.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(ptToDots(sizePt)))));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

}  // namespace vx::reports
