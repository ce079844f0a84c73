#pragma once

#include "ductfan/cube_spline.h"
#include "ductfan/fan_database.h"
#include "model/doc.h"
#include "model/range_check.h"

#include <optional>

namespace vx {

// Samples the duct characteristic of a working (fan pressure against fan
// delivery, m³/s and mm w.c.) at 1, 61, 121, … m³/min up to qMax, with the
// working's own Qzp inserted, into the spline (built) and PIPE_CHAR. A
// sample whose flow equals the previous one's is left out. Where the
// regulation's tables end above the working's own Qzp, the characteristic
// ends there; a working whose own Qzp they do not cover fails.
void buildDuctCharacteristic(Doc& d, ErrorSink& errors, CubeSpline& spline, double qMax);

// What a connection scheme does to a fan's curve: flows doubled for codes 2,
// 4, 6 and 8 (fans in parallel), pressures for codes 3, 4, 7 and 8 (in
// series).
struct SchemeFactors {
  double kq = 1;
  double kh = 1;
};
SchemeFactors schemeFactors(int schemeCode);

// Scales a fan to its connection scheme in memory; curves rebuilt.
void scaleToScheme(CoolerStore& fan, int schemeCode);
// One curve so scaled, built (as far as its points allow).
CubeSpline scaledCurve(const CubeSpline& curve, SchemeFactors k);

// The fan of the given name (letter case ignored) from the database, scaled
// to the scheme. Raises ENoVMPInDB when the database has no such fan.
CoolerStore selectCoolerForCalculation(const FanDatabase& database, const QString& name,
                                       int schemeCode);

// The fans a connection scheme puts to work: one per factor of two.
int fansOfScheme(int schemeCode);

// The working point of a fan curve (built) on the duct characteristic, as
// the working keeps it: Qvr in m³/min and Hvr in daPa, rounded to two
// decimals. Nothing when the curves do not cross.
struct WorkingPoint {
  double Qvr = 0;
  double Hvr = 0;
};
std::optional<WorkingPoint> findWorkingPoint(const CubeSpline& duct, const CubeSpline& curve);

}  // namespace vx
