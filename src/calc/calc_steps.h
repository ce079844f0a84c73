#pragma once

#include "calc/calc_context.h"
#include "ductfan/cube_spline.h"

// The steps of the calculation, in the order the run calls them. Each step
// reads and writes the context's record and raises ECalcException (or
// another error) to end the working.
namespace vx {

struct CoolerStore;

// The parameter checks of the current row: violations are recorded in the
// protocol (the run then skips the working).
void checkParams(CalcContext& ctx);

// The working's own quantities. The duct's leakage and the fan duty follow
// (calcDuctLeakage and calcFanDuty of the ducts).
void calcMethane(CalcContext& ctx);
void calcCO2(CalcContext& ctx);
// The diesel vehicles' air quantities; the first part of the air quantity.
void calcDiesel(Doc& d);
// Qzp by every factor and Qp.
void calcAirQuantity(CalcContext& ctx);

// The name of the fan kept with the working (its stored XML): the fan is
// looked up again by it, so changes made in the database take effect at the
// next calculation. Raises ECalcException when the kept fan does not read.
QString keptFanName(const Doc& d);

// The fan from the fan database with its chart, and the working point Qvr,
// Hvr on the duct characteristic.
void selectFanAndWorkingPoint(CalcContext& ctx, const CubeSpline& duct);
// Qvr and Hvr of the working's chosen curve of the fan (scaled to the
// scheme) on the duct characteristic; ECalcException when the curves do not
// cross or the curve is not the fan's.
void storeWorkingPoint(Doc& d, CoolerStore& fan, const CubeSpline& duct);
// The air the working point brings to the face and the mouth, and the
// velocity limits.
void checkVelocities(CalcContext& ctx);

// The working's own quantities: methane, CO2, air, the duct's leakage and
// the fan duty it needs.
void calcWorkingQuantities(CalcContext& ctx);

// Everything of one working after its parameters were checked and the row
// was copied into the record: its quantities, the duct characteristic, the
// fan and the working point, the actual air.
void calcWorking(CalcContext& ctx);

// The group phase after a run without errors.
void calcGroups(CalcContext& ctx);

}  // namespace vx
