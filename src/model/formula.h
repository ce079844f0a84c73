#pragma once

#include "model/finite.h"
#include "model/rounding.h"

// Helpers the formulas are written with. Rounding a value that is not a
// finite number is a failure of the calculation, as every arithmetic fault is.
namespace vx {

inline double round1(double x) {
  return roundTo(ensureFinite(x), 1);
}
inline double round2(double x) {
  return roundTo(ensureFinite(x), 2);
}
inline double round4(double x) {
  return roundTo(ensureFinite(x), 4);
}

// A value that is kept unrounded, checked like every other.
inline double fin(double x) {
  return ensureFinite(x);
}

}  // namespace vx
