#pragma once

#include "ductfan/cube_spline.h"
#include "model/project_table.h"

#include <optional>

namespace vx {

struct Doc;

// A fan curve rises from its first point to a pressure maximum and falls
// after it. Left of the maximum the delivery of a fan on a duct is not held:
// it can jump between two flows or surge. A working point on the falling
// branch (or at the maximum) is stable.
struct PressureMaximum {
  double Q = 0;  // m³/s
  double H = 0;  // mm w.c.
};
// The highest point of a built curve between its first and last flow; a
// curve that only falls has it at its first point.
PressureMaximum pressureMaximum(const CubeSpline& curve);

struct PointStability {
  bool stable = true;
  PressureMaximum maximum;
  // The working point's flow minus the flow of the maximum, m³/s: negative
  // on the rising branch.
  double distance = 0;
};
PointStability stabilityAt(const CubeSpline& curve, double Q);

// The stability of a computed working's point: its kept fan and blade
// angle at Qvr. Nothing for a working without a chosen fan, a kept fan that
// cannot be read, a blade angle outside it, or no working point yet.
std::optional<PointStability> workingPointStability(const Doc& d);
// The same for a stored row of the project table.
std::optional<PointStability> workingPointStability(const ProjectTable& table, RowKey key);

}  // namespace vx
