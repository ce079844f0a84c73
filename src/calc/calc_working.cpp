/*
 * Chains one working's steps (quantities, duct characteristic, fan and working point, velocities);
 * any step ends the working by throwing.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "ductfan/duct_leakage.h"
#include "ductfan/working_point.h"
#include "model/errors.h"

namespace vx {

void calcWorkingQuantities(CalcContext& ctx) {
  calcMethane(ctx);
  calcCO2(ctx);
  calcAirQuantity(ctx);
  calcDuctLeakage(ctx.doc, ctx);
  calcFanDuty(ctx.doc, ctx, /*checkMouthQuantity=*/true);
}

void calcWorking(CalcContext& ctx) {
  calcWorkingQuantities(ctx);
  CubeSpline duct;
  buildDuctCharacteristic(ctx.doc, ctx, duct, 3600);
  // Raised with the fan's grid row, so the protocol points at the fan.
  if (ctx.doc.Fan.isEmpty())
    throw ECalcException(texts::kNoFanChosen.toString(), texts::kFanRow.toString());
  selectFanAndWorkingPoint(ctx, duct);
  checkVelocities(ctx);
}

}  // namespace vx
