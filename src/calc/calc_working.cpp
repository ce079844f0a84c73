#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "ductfan/duct_leakage.h"
#include "model/errors.h"

namespace vx {

void calcWorking(CalcContext& ctx) {
  calcMethane(ctx);
  calcCO2(ctx);
  calcAirQuantity(ctx);
  calcDuctLeakage(ctx.doc, ctx);
  calcFanDuty(ctx.doc, ctx, /*checkMouthQuantity=*/true);

  buildDuctCharacteristic(ctx);
  if (ctx.doc.Fan.isEmpty())
    throw ECalcException(texts::kNoFanChosen.toString(), texts::kFanRow.toString());
  selectFanAndWorkingPoint(ctx);
  checkVelocities(ctx);
}

}  // namespace vx
