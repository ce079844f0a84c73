#pragma once

#include "calc/fan_reach.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>

class QPainter;

namespace vx::reports {

// The reach of a fan as a chart: duct length across, the air the face
// needs and the air the fan brings up, the current length and the limit
// marked, the lengths past the limit shaded.
void paintReachPlot(QPainter& painter, const QRectF& area, const FanReach& reach);

// The same chart as an SVG document of the given size.
QByteArray reachPlotSvg(const FanReach& reach, QSize size = {800, 500});

}  // namespace vx::reports
