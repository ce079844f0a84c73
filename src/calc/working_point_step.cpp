/*
 * Picks the fan for a working and finds where its chosen blade-angle curve meets the duct
 * characteristic, then stores that flow and pressure in the record. keptFanName reads the fan kept
 * in the record. selectCoolerForCalculation chooses from the database, or from an empty one when
 * none is given. The chart settings go into the choice written back, and storeWorkingPoint then
 * builds the curve and intersects it.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "ductfan/fan_chart.h"
#include "ductfan/fan_database.h"
#include "ductfan/fan_editing.h"
#include "ductfan/working_point.h"
#include "model/errors.h"
#include "model/formula.h"

namespace vx {

QString keptFanName(const Doc& d) {
  CoolerStore kept;
  try {
    kept.loadFromXml(d.CoolerStore);
  } catch (const ECharacteristicXml& e) {
    // A kept fan that cannot be read stops the working; the message carries the working's name and
    // the reader's reason.
    throw ECalcException(texts::kKeptFanUnreadable.toString().arg(d.shtrek, e.message()),
                         texts::kFanRow.toString());
  }
  return kept.Name;
}

void selectFanAndWorkingPoint(CalcContext& ctx, const CubeSpline& duct) {
  Doc& d = ctx.doc;
  static const FanDatabase kNoDatabase(QString{});
  const FanDatabase& database = ctx.fans ? *ctx.fans : kNoDatabase;
  CoolerStore fan = selectCoolerForCalculation(database, keptFanName(d), d.COOLING_SCHEME_CODE);

  FanChart chart;
  chart.duct = &duct;
  chart.ductColour = ctx.settings.pipeCharColor;
  chart.Qreq = d.Qv / 60;
  chart.Hreq = d.hv / 0.980665;
  chart.qDims = ctx.settings.qDims;
  chart.hDims = ctx.settings.hDims;
  chart.fontSize = ctx.settings.chartFontSize;
  chart.schemeCode = d.COOLING_SCHEME_CODE;
  // The same choice the grid's fan button writes back; a blade angle
  // outside the fan's curves ends the working unexpectedly.
  writeFanChoice(d, makeFanChoice(fan, d.ActiveCoolerAngle, chart));
  storeWorkingPoint(d, fan, duct);
}

void storeWorkingPoint(Doc& d, CoolerStore& fan, const CubeSpline& duct) {
  CoolAngleList& curves = fan.NormalCharacter.Angles;
  // The blade angle is used as an index into the normal curves; outside them the working stops
  // with the unknown-error text.
  if (d.ActiveCoolerAngle < 0 || d.ActiveCoolerAngle >= curves.count())
    throw ECalcException(texts::kUnknownError.toString(), texts::kFanRow.toString());
  CubeSpline& curve = curves[d.ActiveCoolerAngle].Spline;
  // The curve is built here, just before the intersection; a pair of curves that never meet stops
  // the working.
  curve.build();
  const std::optional<WorkingPoint> point = findWorkingPoint(duct, curve);
  if (!point) throw ECalcException(texts::kNoIntersection.toString(), texts::kFanRow.toString());
  d.Qvr = point->Qvr;
  d.Hvr = point->Hvr;
}

}  // namespace vx
