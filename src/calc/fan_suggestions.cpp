/*
 * Finds fans that can serve a working's duct. dutyOfWorking runs the quantity and duct steps on a
 * trial copy of the current working's record to get the required Qv and the built duct
 * characteristic. suggestFans then tries every curve of every fan at each scheme with the same
 * duct count, scaled by that scheme's factors, and keeps those whose working point on the duct
 * delivers at least Qv. suggestFansForWorking simply chains the two.
 */
#include "calc/fan_suggestions.h"

#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "calc/working_trial.h"
#include "ductfan/fan_stability.h"
#include "ductfan/working_point.h"
#include "model/doc.h"
#include "model/errors.h"

#include <algorithm>
#include <tuple>

namespace vx {

std::vector<int> schemesLike(int schemeCode) {
  // Any code up to 4, including 0 or a negative one, falls back to the one-duct schemes.
  if (schemeCode > 4) return {5, 6, 7, 8};
  return {1, 2, 3, 4};
}

std::vector<FanSuggestion> suggestFans(const FanDatabase& database, const CubeSpline& duct,
                                       double Qv, int schemeCode) {
  std::vector<FanSuggestion> found;
  for (const int scheme : schemesLike(schemeCode)) {
    // Only the curves tried are scaled: the fan itself is never copied.
    const SchemeFactors k = schemeFactors(scheme);
    for (const CoolerStore& fan : database.fans()) {
      const CoolAngleList& curves = fan.NormalCharacter.Angles;
      for (int i = 0; i < curves.count(); ++i) {
        // A curve needs at least two points before it can be scaled into a spline; one that still
        // fails to build is skipped as well.
        if (curves[i].Spline.count() < 2) continue;
        const CubeSpline curve = scaledCurve(curves[i].Spline, k);
        if (!curve.built()) continue;
        const std::optional<WorkingPoint> point = findWorkingPoint(duct, curve);
        // A curve that never meets the duct characteristic, or meets it below Qv, gives no
        // suggestion.
        if (!point || point->Qvr < Qv) continue;
        FanSuggestion s;
        s.fan = fan.Name;
        s.curve = i;
        s.angle = curves[i].Angle;
        s.rotSpeed = curves[i].RotSpeed;
        s.scheme = scheme;
        s.fans = fansOfScheme(scheme);
        s.Qvr = point->Qvr;
        s.Hvr = point->Hvr;
        // Example: Qv 300 and Qvr 330 give a margin of 10 %; a zero Qv gives 0 rather than a
        // division by zero.
        s.margin = Qv > 0 ? (point->Qvr - Qv) / Qv * 100 : 0;
        // Qvr is in m³/min, so it is divided by 60 to give the m³/s of the curve.
        s.stable = stabilityAt(curve, point->Qvr / 60).stable;
        found.push_back(std::move(s));
      }
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const FanSuggestion& a, const FanSuggestion& b) {
    // Negating stable puts stable points first, since false sorts before true; the later members
    // only break ties.
    return std::tuple(!a.stable, a.margin, a.fans, a.fan, a.angle, a.rotSpeed, a.scheme) <
           std::tuple(!b.stable, b.margin, b.fans, b.fan, b.angle, b.rotSpeed, b.scheme);
  });
  return found;
}

FanDuty dutyOfWorking(Project& project, const CalcSettings& settings) {
  Doc d = trialRecord(project, settings);
  Protocol errors;
  FanDuty duty;
  runTrial(project, d, nullptr, settings, errors, [&](CalcContext& ctx) {
    calcWorkingQuantities(ctx);
    buildDuctCharacteristic(d, ctx, duty.duct, 3600);
  });
  // Only the protocol's first error is raised, and it is tied to the fan row.
  if (const QString error = firstError(errors); !error.isEmpty())
    throw ECalcException(error, texts::kFanRow.toString());
  duty.Qv = d.Qv;
  duty.hv = d.hv;
  duty.scheme = d.COOLING_SCHEME_CODE;
  return duty;
}

std::vector<FanSuggestion> suggestFansForWorking(Project& project, const FanDatabase& database,
                                                 const CalcSettings& settings) {
  const FanDuty duty = dutyOfWorking(project, settings);
  return suggestFans(database, duty.duct, duty.Qv, duty.scheme);
}

}  // namespace vx
