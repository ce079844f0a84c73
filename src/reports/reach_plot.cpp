/*
 * Draws the fan reach plot: the required and the actual air quantity against the working's length.
 * The plot marks the current length, and the limit with shading past it when there is a failure.
 * paintReachPlot derives rounded axes from the samples, lays out the plot area with margins for
 * the title, legend and labels, and draws the grid, curves, markers and legend. reachPlotSvg runs
 * the same drawing into an in-memory SVG.
 */
#include "reports/reach_plot.h"

#include "calc/analysis_texts.h"
#include "model/number_format.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace vx::reports {
namespace {

const QColor kActual(31, 78, 156);
const QColor kRequired(200, 40, 40);
const QColor kLimit(20, 130, 60);
const QColor kGrid(215, 215, 215);

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
double niceStep(double span, int count) {
  // A zero or negative span falls back to a step of 1, which also avoids the log of zero.
  if (span <= 0) return 1;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For example, span 37 and count 10 give raw 3.7 and power 1: 1 and 2 are too small, so the step
  // is 5.
  for (double k : {1.0, 2.0, 5.0})
    if (raw <= k * power) return k * power;
  return 10 * power;
}

struct Axis {
  double min = 0, max = 1, step = 1;
  double from = 0, to = 1;  // pixels of min and max
  // Linear mapping; it needs max > min, which axisOver guarantees.
  double map(double v) const { return from + (v - min) / (max - min) * (to - from); }
};

// For example, lo 0, hi 37 and count 10 give step 5, min 0 and max 40. An empty or reversed range
// is first widened to a span of 1.
Axis axisOver(double lo, double hi, int count, bool fromZero) {
  Axis a;
  if (fromZero) lo = std::min(0.0, lo);
  if (hi <= lo) hi = lo + 1;
  a.step = niceStep(hi - lo, count);
  a.min = std::floor(lo / a.step) * a.step;
  a.max = std::ceil(hi / a.step) * a.step;
  if (a.max <= a.min) a.max = a.min + a.step;
  return a;
}

}  // namespace

void paintReachPlot(QPainter& painter, const QRectF& area, const FanReach& reach) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  QFont font(QStringLiteral("Liberation Sans"));
  // The font scales with the area, with a floor of 11 px; a height of 600 gives 15 px.
  font.setPixelSize(std::max(11, static_cast<int>(area.height() / 40)));
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double line = metrics.height();

  // The length axis starts at the current length and reaches at least one step past it. The air
  // axis starts at zero, and 1.08 leaves 8 % headroom above the highest sample.
  double qLo = 0, qHi = 1, lLo = reach.currentLength, lHi = reach.currentLength + reach.step;
  for (const ReachSample& s : reach.samples) {
    qHi = std::max({qHi, s.Qzp, s.Qzpr});
    lHi = std::max(lHi, s.length);
  }
  Axis x = axisOver(lLo, lHi, 10, false);
  Axis y = axisOver(qLo, qHi * 1.08, 6, true);

  // Room for the title and legend above, the labels left and below.
  const double labelWidth = metrics.horizontalAdvance(formatShortest(y.max, QLocale())) + line;
  // Margins in font lines: 3 above for the title and legend, 3 below for tick labels and the axis
  // title, and 1.5 on the right. The left margin is the width of the largest air label plus 2.8
  // lines.
  const QRectF plot(area.left() + labelWidth + 1.8 * line, area.top() + 3 * line,
                    area.width() - labelWidth - 3.3 * line, area.height() - 6 * line);
  x.from = plot.left();
  x.to = plot.right();
  // from is the bottom edge, so larger air quantities are drawn higher.
  y.from = plot.bottom();
  y.to = plot.top();

  painter.setPen(Qt::black);
  painter.drawText(QRectF(area.left(), area.top() + 0.3 * line, area.width(), line),
                   Qt::AlignHCenter, texts::kReachPlotTitle.toString() + u" — " + reach.working);

  // The lengths past the limit.
  const double shadeFrom = reach.limit ? *reach.limit : reach.currentLength;
  // Shading starts at the limit, or at the current length when there is no limit. It is drawn only
  // on failure and when that start lies inside the axis, clamped to the axis start.
  if (reach.firstFailure && shadeFrom < x.max)
    painter.fillRect(QRectF(QPointF(x.map(std::max(shadeFrom, x.min)), plot.top()),
                            QPointF(plot.right(), plot.bottom())),
                     QColor(250, 228, 228));

  painter.setPen(QPen(kGrid, 1));
  // The half-step allowance lets the last line at max survive the rounding error that accumulates
  // over repeated additions.
  for (double v = x.min; v <= x.max + x.step / 2; v += x.step)
    painter.drawLine(QPointF(x.map(v), plot.top()), QPointF(x.map(v), plot.bottom()));
  for (double v = y.min; v <= y.max + y.step / 2; v += y.step)
    painter.drawLine(QPointF(plot.left(), y.map(v)), QPointF(plot.right(), y.map(v)));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  for (double v = x.min; v <= x.max + x.step / 2; v += x.step)
    painter.drawText(QRectF(x.map(v) - 50, plot.bottom() + 0.2 * line, 100, line), Qt::AlignHCenter,
                     formatShortest(v, QLocale()));
  for (double v = y.min; v <= y.max + y.step / 2; v += y.step)
    painter.drawText(QRectF(area.left() + 1.3 * line, y.map(v) - line / 2, labelWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, formatShortest(v, QLocale()));
  painter.drawText(QRectF(plot.left(), plot.bottom() + 1.3 * line, plot.width(), line),
                   Qt::AlignHCenter, texts::kReachAxisLength.toString());
  painter.save();
  // The painter is rotated about a point left of the plot's middle, so the rotated text runs
  // bottom to top, centred on the plot's height.
  painter.translate(area.left() + 0.2 * line, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignHCenter,
                   texts::kReachAxisAir.toString());
  painter.restore();

  const auto curve = [&](auto value, const QPen& pen) {
    QPainterPath path;
    bool started = false;
    for (const ReachSample& s : reach.samples) {
      const double v = value(s);
      // Zero or negative values break the curve, and the next positive sample starts a new segment
      // with moveTo.
      if (v <= 0) {
        started = false;
        continue;
      }
      const QPointF p(x.map(s.length), y.map(v));
      if (started)
        path.lineTo(p);
      else
        path.moveTo(p);
      started = true;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  };
  // The clip extends 2 px beyond the plot so that the 2.5 px pen is not cut at the frame.
  painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
  curve([](const ReachSample& s) { return s.Qzp; }, QPen(kRequired, 2, Qt::DashLine));
  curve([](const ReachSample& s) { return s.Qzpr; }, QPen(kActual, 2.5));

  // The current length and the limit.
  painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  painter.drawLine(QPointF(x.map(reach.currentLength), plot.top()),
                   QPointF(x.map(reach.currentLength), plot.bottom()));
  if (reach.limit && reach.firstFailure) {
    const double at = x.map(*reach.limit);
    painter.setPen(QPen(kLimit, 2));
    painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
    const QString mark =
        texts::kReachLimitMark.toString().arg(formatShortest(*reach.limit, QLocale()));
    const double w = metrics.horizontalAdvance(mark) + line / 2;
    // The label goes to the right of the limit line when it fits inside the plot, otherwise to its
    // left.
    const double left = at + w + 4 < plot.right() ? at + 4 : at - w - 4;
    painter.fillRect(QRectF(left, plot.top() + 0.3 * line, w, line), QColor(255, 255, 255, 220));
    painter.drawText(QRectF(left, plot.top() + 0.3 * line, w, line), Qt::AlignCenter, mark);
  }
  painter.setClipping(false);

  // The legend, above the plot.
  double lx = plot.left();
  const double ly = area.top() + 1.9 * line;
  for (const auto& [text, pen] :
       {std::pair{texts::kReachActual.toString(), QPen(kActual, 2.5)},
        std::pair{texts::kReachRequired.toString(), QPen(kRequired, 2, Qt::DashLine)}}) {
    painter.setPen(pen);
    painter.drawLine(QPointF(lx, ly), QPointF(lx + 2 * line, ly));
    painter.setPen(Qt::black);
    const double w = metrics.horizontalAdvance(text);
    painter.drawText(QRectF(lx + 2.4 * line, ly - line / 2, w + 2, line), Qt::AlignVCenter, text);
    // Each legend item takes a 2-line pen sample, a gap, its text and 1.5 lines of spacing before
    // the next item.
    lx += 2.4 * line + w + 1.5 * line;
  }
  painter.restore();
}

QByteArray reachPlotSvg(const FanReach& reach, QSize size) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(texts::kReachPlotTitle.toString());
  {
    // The painter's scope ends before the buffer is read, so painting has finished and the SVG is
    // complete.
    QPainter painter(&svg);
    paintReachPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), reach);
  }
  return buffer.data();
}

}  // namespace vx::reports
