#pragma once

#include "calc/calc_context.h"

// The steps of the calculation, in the order the run calls them. Each step
// reads and writes the context's record and raises ECalcException (or
// another error) to end the working.
namespace vx {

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

// The duct characteristic, the fan from the fan database with its chart, and
// the working point Qvr, Hvr.
void buildDuctCharacteristic(CalcContext& ctx);
void selectFanAndWorkingPoint(CalcContext& ctx);
void checkVelocities(CalcContext& ctx);

// Everything of one working after its parameters were checked and the row
// was copied into the record: the steps above in their order.
void calcWorking(CalcContext& ctx);

// The group phase after a run without errors.
void calcGroups(CalcContext& ctx);

}  // namespace vx
