#pragma once

#include "ductfan/fan_store.h"
#include "model/jpeg_picture.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace vx {

// What one fan chart shows. Internal units: Q in m³/s, H in mm w.c.
struct FanChart {
  QColor background = Qt::white;
  int schemeCode = 1;                     // carried along; not drawn
  const CubeSpline* duct = nullptr;       // the duct characteristic, if any
  QColor ductColour = QColor(0, 0, 255);  // the settings' colour of it
  double Hreq = 0;                        // the required point
  double Qreq = 0;
  int qDims = 0;  // 0: m³/s, 1: m³/min
  int hDims = 0;  // 0: daPa, 1: mm w.c.
  int marginX = 35;
  int marginY = 35;
  int fontSize = 8;
  // Selection mode: the two operating points and the active one (0, 1; -1).
  bool selectionMode = false;
  int activeOperatingPoint = -1;
  double Q1 = 0, H1 = 0, Q2 = 0, H2 = 0;
  bool pointMarkers = false;  // every point of the curves (editing)
  int selectedPoint = -1;
  bool onlySelected = false;
  int selectedCurve = -1;
  QString title;  // the fan's name
  // With a text: a working point left of its curve's pressure maximum is
  // ringed in red and labelled so.
  QString unstableMark;
};

// Where a chart put its plot and at what scale, so that a window can find
// the point under the mouse and tell the flow and pressure there. The plot's
// right and bottom are the first pixels outside it, as the drawing counts.
struct FanChartGeometry {
  int left = 0, top = 0, right = 0, bottom = 0;
  double MinQ = 0, MaxQ = 0, MinH = 0, MaxH = 0;
  double kx = 0, ky = 0;  // pixels per m³/s and per mm w.c.

  // Both scales positive and finite: points have their places.
  bool scaled() const;
  QPoint pixelOf(double q, double h) const;
  double qAt(int x) const;
  double hAt(int y) const;
  // Three pixels in internal units: how near the mouse must be to a point.
  double toleranceQ() const { return scaled() ? 3 / kx : 0; }
  double toleranceH() const { return scaled() ? 3 / ky : 0; }
};

// The geometry drawFanChart uses for the rectangle and the family's axes.
FanChartGeometry fanChartGeometry(const QRect& rect, const FanChart& chart,
                                  const CoolerCharacter& family);

// Draws a family's curves with the axes, grid and units, and with a duct the
// required point, the duct characteristic and the working point. Curves
// that are not built are built. Returns where the plot went.
FanChartGeometry drawFanChart(QPainter& painter, const QRect& rect, const FanChart& chart,
                              CoolerCharacter& family);

// The chart of an empty database: the rectangle filled and the framed
// "< Вентиляторы отсутствуют >" in the middle of the plot.
void drawNoFansChart(QPainter& painter, const QRect& rect, const FanChart& chart);

// Widens the family's axes to hold the required point (each end through
// setLimit); with the duct's floor also lowers MinH to the duct's parabola
// k·Q² at MinQ (k = Hreq / Qreq², 0 without a positive Qreq). The report
// picture widens with the floor, the selection window without it.
void widenToRequired(CoolerCharacter& family, double Qreq, double Hreq, bool ductFloor);

// The family's axes widened to hold the required point (and the duct's
// parabola down to the lower end of Q), as the report picture draws them.
CoolerCharacter reportAxes(const FanChart& chart, CoolerCharacter family);

// The 560 × 297 picture of the report on those axes, white background; and
// the same stored as JPEG.
QImage reportChartImage(const FanChart& chart, const CoolerCharacter& family);
JpegPicture reportFanChart(const FanChart& chart, const CoolerCharacter& family);

// The texts of the chart.
inline constexpr QStringView kNoCurves = u"< Углы отсутствуют >";
inline constexpr QStringView kNoFans = u"< Вентиляторы отсутствуют >";
inline constexpr QStringView kDutyMismatch =
    u"< Подача вентилятора не соответствует рассчитанным значениям! >";

}  // namespace vx
