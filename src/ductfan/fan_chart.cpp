/*
 * Draws the fan characteristic chart with QPainter: frame, titles, grid, scale labels, the
 * family's curves and, when set, the two operating points with the parabola through them and the
 * duct's required point, characteristic and working point. fanChartGeometry turns the plot
 * rectangle (the rect less its margins) and the family's axis limits into pixel scales.
 * drawFanChart returns that same geometry, so callers can map mouse pixels back to Q and H with
 * qAt and hAt. drawFanChart builds any unbuilt curve spline, which is why it takes the family by
 * non-const reference. The report path widens the axes to hold the required point, draws into a
 * fixed image on white with selection mode off, and encodes it.
 */
#include "ductfan/fan_chart.h"

#include "ductfan/chart_grid.h"
#include "ductfan/fan_stability.h"
#include "ductfan/pixels.h"
#include "model/number_format.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

// A scale label: two decimals below 10, one below 100, none from 100 on;
// the user's decimal separator, no digit grouping.
QString label(double v) {
  // Decimals depend on the absolute value: 7.5 gives "7.50", 42.3 gives "42.3", -150 gives "-150".
  const int decimals = std::abs(v) < 10 ? 2 : std::abs(v) < 100 ? 1 : 0;
  return formatFixed(v, decimals);
}

// A working point in the fan's unstable zone: a red ring and its label,
// beside it on the side the plot has room.
void ringUnstablePoint(QPainter& painter, QPoint at, int plotRight, const QString& mark) {
  // Save and restore keep the ring's antialiasing, pen and empty brush from leaking into the rest
  // of the chart.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 0, 0), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at, 8, 8);
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(mark) + 4;
  // The label goes 12 px right of the ring unless it would reach plotRight; then it goes 12 px
  // left. Example: at.x 500, width 40, plotRight 540 gives 552, which is not below 540, so x =
  // 448.
  const int x = at.x() + 12 + width < plotRight ? at.x() + 12 : at.x() - 12 - width;
  painter.drawText(QRect(x, at.y() - metrics.height() - 6, width, metrics.height()),
                   Qt::AlignCenter, mark);
  painter.restore();
}

// The plot in the corner coordinates of the charts: right and bottom are the
// first pixels outside, as the drawing formulas expect.
struct Plot {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

Plot plotOf(const QRect& rect, const FanChart& chart) {
  // QRect::right() is left + width − 1, so left + width is used instead to make right and bottom
  // the first pixels outside the plot.
  return {rect.left() + chart.marginX, rect.top() + chart.marginY,
          rect.left() + rect.width() - chart.marginX, rect.top() + rect.height() - chart.marginY};
}

// A grey text in the middle of the plot, framed 0.3 cm away from it.
void drawFramedText(QPainter& painter, const Plot& plot, const QString& text) {
  const QFontMetrics metrics(painter.font());
  // The disabled text colour of the default palette is used for both the text and its frame.
  const QColor grey = QPalette().color(QPalette::Disabled, QPalette::Text);
  painter.setPen(grey);
  // 0.3 cm in pixels: 0.3 / 2.54 inches times the device's logical DPI, about 11.3 at 96 DPI
  // before toPixel.
  const int pad = toPixel(0.3 / 2.54 * painter.device()->logicalDpiX());
  const int textHeight = metrics.height();
  const QRect box(QPoint((plot.left + plot.right) / 2 - metrics.horizontalAdvance(text) / 2,
                         (plot.top + plot.bottom) / 2 - textHeight / 2),
                  QSize(metrics.horizontalAdvance(text), textHeight));
  painter.drawText(box, Qt::AlignCenter, text);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(-pad, -pad, pad, pad));
}

}  // namespace

bool FanChartGeometry::scaled() const {
  // Equal axis limits make plot.width() / 0 infinite, or NaN for an empty plot; this test rejects
  // those as well as zero and negative scales.
  const auto usable = [](double k) { return k > 0 && std::isfinite(k); };
  return usable(kx) && usable(ky);
}

QPoint FanChartGeometry::pixelOf(double q, double h) const {
  // Offset one pixel inside the frame; y grows downwards, so H is subtracted. Example: left 40,
  // MinQ 0, kx 50, q 2 gives x = 41 + 100.
  return {left + 1 + toPixel((q - MinQ) * kx), bottom - 1 - toPixel((h - MinH) * ky)};
}

double FanChartGeometry::qAt(int x) const {
  // The inverse of pixelOf, apart from rounding. Without a usable scale it returns the axis origin
  // rather than dividing by kx.
  return scaled() ? MinQ + (x - left - 1) / kx : MinQ;
}

double FanChartGeometry::hAt(int y) const {
  return scaled() ? MinH + (bottom - 1 - y) / ky : MinH;
}

FanChartGeometry fanChartGeometry(const QRect& rect, const FanChart& chart,
                                  const CoolerCharacter& family) {
  const Plot plot = plotOf(rect, chart);
  FanChartGeometry g;
  g.left = plot.left;
  g.top = plot.top;
  g.right = plot.right;
  g.bottom = plot.bottom;
  g.MinQ = family.MinQ;
  g.MaxQ = family.MaxQ;
  g.MinH = family.MinH;
  g.MaxH = family.MaxH;
  // Example: a plot 400 px wide with Q from 0 to 8 gives kx = 50 px per unit of Q.
  g.kx = plot.width() / std::abs(family.MaxQ - family.MinQ);
  g.ky = plot.height() / std::abs(family.MaxH - family.MinH);
  return g;
}

void drawNoFansChart(QPainter& painter, const QRect& rect, const FanChart& chart) {
  painter.save();
  painter.fillRect(rect, chart.background);
  QFont font = painter.font();
  font.setPointSize(chart.fontSize);
  painter.setFont(font);
  // With no fans, only the background and the framed message are drawn: no frame, axes or grid.
  drawFramedText(painter, plotOf(rect, chart), kNoFans.toString());
  painter.restore();
}

FanChartGeometry drawFanChart(QPainter& painter, const QRect& rect, const FanChart& chart,
                              CoolerCharacter& family) {
  painter.save();
  painter.fillRect(rect, chart.background);
  QFont font = painter.font();
  font.setPointSize(chart.fontSize);
  painter.setFont(font);
  const QFontMetrics metrics(font);

  // The X and Y lambdas below repeat pixelOf's formulas, so the returned geometry matches the
  // pixels actually drawn.
  const FanChartGeometry geometry = fanChartGeometry(rect, chart, family);
  const Plot plot = plotOf(rect, chart);
  const double MinQ = family.MinQ;
  const double MinH = family.MinH;
  const double kx = geometry.kx;
  const double ky = geometry.ky;
  const auto X = [&](double q) { return plot.left + 1 + toPixel((q - MinQ) * kx); };
  const auto Y = [&](double h) { return plot.bottom - 1 - toPixel((h - MinH) * ky); };
  const auto shownQ = [&](double q) { return chart.qDims == 1 ? q * 60 : q; };
  // Shown in daPa when hDims is 0: 1 mm of water column is 9.80665 Pa, or 0.980665 daPa. When
  // qDims is 1, m³/s times 60 gives m³/min.
  const auto shownH = [&](double h) { return chart.hDims == 0 ? h * 0.980665 : h; };

  // Frame and titles.
  painter.setPen(Qt::black);
  painter.drawLine(plot.left, plot.top, plot.left, plot.bottom);
  painter.drawLine(plot.left, plot.bottom, plot.right, plot.bottom);
  // The left and bottom axes are black; the top and right edges are grey.
  painter.setPen(kGrey);
  painter.drawLine(plot.right, plot.bottom, plot.right, plot.top);
  painter.drawLine(plot.right, plot.top, plot.left, plot.top);
  painter.setPen(Qt::black);
  const int textHeight = metrics.height();
  const int titleTop = plot.top - toPixel(1.5 * textHeight);
  painter.drawText(QPoint(plot.left, titleTop + metrics.ascent()),
                   chart.hDims == 0 ? u"H, даПа"_s : u"H, мм.вод.ст."_s);
  const QString qTitle = chart.qDims == 0 ? u"Q, м3/с"_s : u"Q, м3/мин"_s;
  // The Q title is centred on the right edge, just above the bottom axis.
  painter.drawText(QPoint(plot.right - metrics.horizontalAdvance(qTitle) / 2,
                          plot.bottom - 3 - metrics.descent()),
                   qTitle);
  painter.drawText(QPoint((plot.left + plot.right) / 2 - metrics.horizontalAdvance(chart.title) / 2,
                          titleTop + metrics.ascent()),
                   chart.title);

  // Equal ends of an axis give an infinite scale: then no point has its
  // place on the plot, and only the frame, titles and origin values are drawn.
  const auto usable = [](double k) { return k > 0 && std::isfinite(k); };
  const bool scaled = usable(kx) && usable(ky);

  // Grid and scale labels, never overlapping. The grid costs no more than
  // the plot has pixels, whatever the step or the axes' range.
  const GridAxis qAxis{MinQ, family.MaxQ, scaled ? family.dq : 0, kx};
  const GridAxis hAxis{MinH, family.MaxH, scaled ? family.dh : 0, ky};
  painter.setPen(kGrey);
  walkGridLines(qAxis, [&](double q) { painter.drawLine(X(q), Y(MinH), X(q), Y(family.MaxH)); });
  walkGridLines(hAxis, [&](double h) { painter.drawLine(X(MinQ), Y(h), X(family.MaxQ), Y(h)); });
  painter.setPen(Qt::black);
  // Q labels need the width of "0.00" plus 4 px between them; H labels need one text height plus
  // 4.
  walkGridLabels(qAxis, metrics.horizontalAdvance(u"0.00"_s) + 4, [&](double q) {
    const QString text = label(shownQ(q));
    painter.drawText(
        QPoint(X(q) - metrics.horizontalAdvance(text) / 2, plot.bottom + 3 + metrics.ascent()),
        text);
  });
  walkGridLabels(hAxis, metrics.height() + 4, [&](double h) {
    const QString text = label(shownH(h));
    painter.drawText(QPoint(plot.left - 3 - metrics.horizontalAdvance(text),
                            Y(h) - textHeight / 2 + metrics.ascent()),
                     text);
  });
  painter.setPen(Qt::black);
  // The origin values are drawn apart from the grid labels, at the corner: MinH left of the bottom
  // axis and MinQ under the left one.
  const QString minH = label(shownH(MinH));
  painter.drawText(
      QPoint(plot.left - 3 - metrics.horizontalAdvance(minH), plot.bottom - metrics.descent()),
      minH);
  painter.drawText(QPoint(plot.left, plot.bottom + 3 + metrics.ascent()), label(shownQ(MinQ)));

  // No curves gives the framed message even on a usable scale, and this return comes before the
  // scale test.
  if (family.Angles.isEmpty()) {
    drawFramedText(painter, plot, kNoCurves.toString());
    painter.restore();
    return geometry;
  }
  if (!scaled) {
    painter.restore();
    return geometry;
  }

  // The rest is drawn one pixel right and up, on a white brush.
  const QRect area(QPoint(plot.left + 1, plot.top - 1), QPoint(plot.right + 1, plot.bottom - 1));
  painter.setBrush(Qt::white);
  // A radius of 0 makes Spline.draw leave out the point markers.
  const quint8 radius = chart.pointMarkers ? 3 : 0;
  const int selected = chart.selectedCurve;
  const auto drawCurve = [&](int i) {
    CoolAngle& curve = family.Angles[i];
    if (!curve.Spline.built()) curve.Spline.build();
    const bool isSelected = i == selected;
    painter.setPen(QPen(isSelected ? kRed : QColor(Qt::black), isSelected ? 2 : 1));
    // Only the selected curve gets the selected point index; every other curve gets −1.
    curve.Spline.draw(painter, area, MinQ, MinH, kx, ky, radius,
                      isSelected ? chart.selectedPoint : -1, kRed);
  };
  // With onlySelected set and no valid selection, no curve is drawn.
  if (!chart.onlySelected) {
    for (int i = 0; i < family.Angles.count(); ++i) drawCurve(i);
  } else if (selected >= 0 && selected < family.Angles.count()) {
    drawCurve(selected);
  }
  const CoolAngle* curve =
      selected >= 0 && selected < family.Angles.count() ? &family.Angles[selected] : nullptr;

  // Selection mode: the operating points and the parabola through them.
  const auto ax = [&](double q) { return area.left() + toPixel((q - MinQ) * kx); };
  const auto ay = [&](double h) { return area.bottom() - toPixel((h - MinH) * ky); };
  if (chart.selectionMode && curve && curve->Spline.count() > 1) {
    const double points[2][2] = {{chart.Q1, chart.H1}, {chart.Q2, chart.H2}};
    // Guide lines from both axes to the active operating point are drawn only when it is 0 or 1.
    if (chart.activeOperatingPoint == 0 || chart.activeOperatingPoint == 1) {
      const double* p = points[chart.activeOperatingPoint];
      painter.setPen(kBlue);
      painter.drawLine(ax(MinQ), ay(p[1]), ax(p[0]), ay(p[1]));
      painter.drawLine(ax(p[0]), ay(p[1]), ax(p[0]), ay(MinH));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (const auto& p : points) painter.drawEllipse(QPoint(ax(p[0]), ay(p[1])), 3, 3);
    if (!CubeSpline::sameX(chart.H1, chart.H2)) {
      // The parabola H = A − B·Q² goes through both points. Example: (1, 100) and (2, 70) give B =
      // −30 / −3 = 10 and A = 110, and 110 − 10·4 = 70.
      const double B = (chart.H2 - chart.H1) / (chart.Q1 * chart.Q1 - chart.Q2 * chart.Q2);
      const double A = chart.H1 + B * chart.Q1 * chart.Q1;
      // 400 steps across the Q axis give 401 vertices.
      const double s = std::abs(family.MaxQ - MinQ) / 400;
      QPolygon parabola;
      for (int i = 0; i <= 400; ++i) {
        const double q = MinQ + i * s;
        parabola << QPoint(ax(q), ay(A - B * q * q));
      }
      painter.setPen(QPen(kGreen, 1, Qt::DotLine));
      painter.drawPolyline(parabola);
    }
  }

  // The duct: required point, warning, characteristic and working point.
  if (chart.duct) {
    painter.setPen(chart.ductColour);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(ax(chart.Qreq), ay(chart.Hreq)), 5, 5);
    // The warning is shown when there is no selected curve, the curve is empty, Qreq lies outside
    // its X range or the curve is below Hreq at Qreq.
    const bool mismatch = !curve || curve->Spline.count() == 0 ||
                          chart.Qreq < curve->Spline.getX(0) ||
                          chart.Qreq > curve->Spline.getX(curve->Spline.count() - 1) ||
                          curve->Spline.value(chart.Qreq) < chart.Hreq;
    if (mismatch) {
      const QFont saved = painter.font();
      QFont warning = saved;
      warning.setBold(true);
      warning.setPointSize(10);
      painter.setFont(warning);
      painter.setPen(kRed);
      painter.drawText(QRect(area.left(), area.top(), area.width(), area.height()),
                       Qt::AlignCenter | Qt::TextSingleLine, kDutyMismatch.toString());
      // The chart font is put back so later text is not drawn bold at 10 pt.
      painter.setFont(saved);
    }
    // The duct parabola h = k·q² through the required point: Qreq 2 and Hreq 80 give k = 20; a
    // zero Qreq gives a flat line.
    const double k = chart.Qreq > 0 ? chart.Hreq / (chart.Qreq * chart.Qreq) : 0;
    QPolygon line;
    line << QPoint(ax(MinQ), ay(k * MinQ * MinQ));
    const double lastQ = chart.duct->count() > 0 ? chart.duct->getX(chart.duct->count() - 1) : MinQ;
    for (int i = 1; i <= 100; ++i) {
      const double q = MinQ + (family.MaxQ - MinQ) * i / 100;
      // Sampling stops after the duct's last point, so the dotted line never extends the duct
      // spline past its data. An empty duct leaves only the starting vertex.
      if (q > lastQ) break;
      line << QPoint(ax(q), ay(chart.duct->value(q)));
    }
    painter.setPen(QPen(chart.ductColour, 1, Qt::DotLine));
    painter.drawPolyline(line);
    if (curve) {
      try {
        const auto [q, h] = intersectSplines(chart.duct, &curve->Spline);
        // intersectSplines returns (0, 0) when the curves do not cross; the positive test drops
        // that case.
        if (q > 0 && h > 0) {
          painter.setPen(kBlue);
          painter.setBrush(Qt::white);
          painter.drawEllipse(QPoint(ax(q), ay(h)), 5, 5);
          // The unstable ring is drawn only when a mark text is set and stabilityAt judges the
          // working point unstable.
          if (!chart.unstableMark.isEmpty() && !stabilityAt(curve->Spline, q).stable)
            ringUnstablePoint(painter, QPoint(ax(q), ay(h)), geometry.right, chart.unstableMark);
        }
      } catch (const std::exception&) {
        // no working point
      }
    }
  }
  painter.restore();
  return geometry;
}

void widenToRequired(CoolerCharacter& family, double Qreq, double Hreq, bool ductFloor) {
  // Each limit gets whichever of its own value and the required one lies further out, so the
  // required point falls within the axes.
  family.setLimit(2, std::max(family.MaxQ, Qreq));
  family.setLimit(1, std::min(family.MinQ, Qreq));
  family.setLimit(5, std::max(family.MaxH, Hreq));
  family.setLimit(4, std::min(family.MinH, Hreq));
  if (!ductFloor) return;
  const double k = Qreq > 0 ? Hreq / (Qreq * Qreq) : 0;
  // With ductFloor, MinH drops to the duct parabola's height at MinQ, so the dotted duct line
  // starts on the chart. Example: k 20 and MinQ 0.5 give 5.
  family.MinH = std::min(family.MinH, k * family.MinQ * family.MinQ);
}

// The family is taken by value, so widening leaves the caller's axes unchanged.
CoolerCharacter reportAxes(const FanChart& chart, CoolerCharacter family) {
  widenToRequired(family, chart.Qreq, chart.Hreq, true);
  return family;
}

QImage reportChartImage(const FanChart& chart, const CoolerCharacter& family) {
  CoolerCharacter widened = reportAxes(chart, family);
  QImage image(560, 297, QImage::Format_RGB32);
  FanChart report = chart;
  report.background = Qt::white;
  report.selectionMode = false;
  {
    QPainter painter(&image);
    drawFanChart(painter, image.rect(), report, widened);
  }
  return image;
}

JpegPicture reportFanChart(const FanChart& chart, const CoolerCharacter& family) {
  return JpegPicture::fromImage(reportChartImage(chart, family));
}

}  // namespace vx
