#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

// The units of prepared documents. Everything is laid out in dots of 1/1200
// inch on one device of that resolution, with fonts sized in its pixels, so
// that a page looks the same on the screen, in a PDF and on paper: a painter
// on another device only scales.
namespace vx::reports {

inline constexpr double kDotsPerInch = 1200;

inline constexpr double mmToDots(double mm) {
  return mm * kDotsPerInch / 25.4;
}
inline constexpr double ptToDots(double pt) {
  return pt * kDotsPerInch / 72;
}

// The device every layout measures on.
const QPaintDevice* layoutDevice();

// A font of the given size in points, sized in the layout's dots and without
// hinting (the metrics must not depend on the device).
QFont documentFont(const QString& family, double sizePt, bool bold = false, bool italic = false);

}  // namespace vx::reports
