#include "ductfan/chart_grid.h"

#include <cmath>

namespace vx {
namespace {

bool drawable(const GridAxis& a) {
  return a.step > 0 && a.scale > 0 && std::isfinite(a.scale);
}

// The number of lines within the axis; infinite when the step is too small
// to count them.
double lineCount(const GridAxis& a) {
  double last = std::floor((a.max - a.min) / a.step);
  if (!std::isfinite(last) || last + 1 == last) return last;
  // The division may be off by one against the test the lines are drawn by.
  while (a.min + (last + 1) * a.step <= a.max) ++last;
  while (last >= 1 && a.min + last * a.step > a.max) --last;
  return last;
}

}  // namespace

void walkGridLines(const GridAxis& a, const std::function<void(double)>& line) {
  if (!drawable(a)) return;
  const double spacing = a.step * a.scale;  // pixels from one line to the next
  if (spacing >= 1) {
    // At most one line a pixel: no more lines than the axis has pixels.
    for (double k = 1;; ++k) {
      const double v = a.min + k * a.step;
      if (!(v <= a.max)) break;
      line(v);
    }
    return;
  }
  // Closer than a pixel: every pixel from the first line to the last holds
  // one, and each is drawn once.
  const double count = lineCount(a);
  if (!(count >= 1)) return;
  const double lastValue = std::isfinite(count) ? a.min + count * a.step : a.max;
  const double first = std::nearbyint(a.step * a.scale);
  const double last = std::nearbyint((lastValue - a.min) * a.scale);
  for (double offset = first; offset <= last; ++offset) line(a.min + offset / a.scale);
}

void walkGridLabels(const GridAxis& a, double space, const std::function<void(double)>& label) {
  if (!drawable(a)) return;
  const double every = std::trunc(space / (a.step * a.scale)) + 1;
  for (double j = 1;; ++j) {
    const double v = a.min + j * every * a.step;
    if (!(v <= a.max)) break;
    label(v);
  }
}

}  // namespace vx
