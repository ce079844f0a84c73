#pragma once

#include "ductfan/cube_spline.h"
#include "ductfan/fan_database.h"
#include "model/doc.h"
#include "model/range_check.h"

namespace vx {

// Samples the duct characteristic of a working (fan pressure against fan
// delivery, m³/s and mm w.c.) at 1, 61, 121, … m³/min up to qMax, with the
// working's own Qzp inserted, into the spline (built) and PIPE_CHAR. A
// sample whose flow equals the previous one's is left out. Where the
// regulation's tables end above the working's own Qzp, the characteristic
// ends there; a working whose own Qzp they do not cover fails.
void buildDuctCharacteristic(Doc& d, ErrorSink& errors, CubeSpline& spline, double qMax);

// Scales a fan to its connection scheme in memory: flows doubled for codes 2,
// 4, 6 and 8, pressures for codes 3, 4, 7 and 8; curves rebuilt.
void scaleToScheme(CoolerStore& fan, int schemeCode);

// The fan of the given name (letter case ignored) from the database, scaled
// to the scheme. Raises ENoVMPInDB when the database has no such fan.
CoolerStore selectCoolerForCalculation(const FanDatabase& database, const QString& name,
                                       int schemeCode);

}  // namespace vx
