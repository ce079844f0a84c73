#pragma once

#include "ductfan/cube_spline.h"

#include <functional>

namespace vx::test {

// A curve through H(Q) at from, from + step, … up to `to`, built.
inline CubeSpline sampledCurve(const std::function<double(double)>& H, double from, double to,
                               double step) {
  CubeSpline s;
  for (double q = from; q <= to + 1e-9; q += step) s.addPoint(q, H(q));
  s.build();
  return s;
}

}  // namespace vx::test
