/*
 * Rounds a coordinate to an int, clamped to ±2^24; NaN gives 0.
 */
#include "ductfan/pixels.h"

#include <algorithm>
#include <cmath>

namespace vx {

int toPixel(double v) {
  constexpr double kBound = 1 << 24;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -kBound, kBound)));
}

}  // namespace vx
