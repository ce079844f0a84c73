#pragma once

#include <functional>

namespace vx {

// One axis of a chart's grid: lines at min + k·step ≤ max for k = 1, 2, …;
// scale is the axis's pixels per unit, so the axis is (max − min)·scale
// pixels long.
struct GridAxis {
  double min;
  double max;
  double step;
  double scale;
};

// Calls line(value) for the grid lines. Lines closer together than a pixel
// fall on the same pixel and are given once (at the value of that pixel), so
// the walk costs at most one call per pixel of the axis whatever the step.
// Nothing without a positive step and a positive finite scale.
void walkGridLines(const GridAxis& axis, const std::function<void(double value)>& line);

// Calls label(value) for every (n+1)-th line, n = trunc(space / (step·scale)):
// labels at least `space` pixels apart, so they never overlap.
void walkGridLabels(const GridAxis& axis, double space,
                    const std::function<void(double value)>& label);

}  // namespace vx
