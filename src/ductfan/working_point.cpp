/*
 * Builds a working's duct characteristic as a spline by running the leakage and fan-duty
 * calculations on a copy of the record at stepped flows. It also scales fan curves to a connection
 * scheme. selectCoolerForCalculation copies a fan out of the database and passes it through
 * scaleToScheme, which rescales each family's limits and rebuilds each angle's curve with
 * scaledCurve. findWorkingPoint intersects a built fan curve with the built duct spline and
 * converts the crossing back to the record's units.
 */
#include "ductfan/working_point.h"

#include "ductfan/duct_leakage.h"
#include "ductfan/duct_texts.h"
#include "model/errors.h"
#include "model/formula.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {

void buildDuctCharacteristic(Doc& d, ErrorSink& errors, CubeSpline& spline, double qMax) {
  // The calculation writes into the record, so it runs on a copy; the caller's record receives
  // only PIPE_CHAR.
  Doc copy = d;
  double lastQ = 0;
  bool any = false;
  // Example with Qzp 100: q runs 1, 61, 100, 160, 220, … while below qMax, so after Qzp the steps
  // count from Qzp; a Qzp of 1 or less is never inserted.
  for (double q = 1.0; q < qMax;) {
    copy.Qzp = q;
    try {
      calcDuctLeakage(copy, errors);
      calcFanDuty(copy, errors, false);
    } catch (const EDuctTableError&) {
      // The regulation's tables end at some flow for long or narrow ducts:
      // the characteristic ends there once it holds the working's own point.
      if (q > d.Qzp && any) break;
      throw ECalcException(texts::kDuctCharacteristicFailed.toString(), gridRow(u"TIPTRUB"));
    } catch (const ECalcException& e) {
      // A velocity-difference error still leaves the computed values in the copy, and the point is
      // kept.
      if (!e.message().contains(texts::kVelocityDifference))
        throw ECalcException(texts::kDuctCharacteristicFailed.toString(), gridRow(u"TIPTRUB"));
    }
    // Flow is divided by 60 and pressure by 0.980665; findWorkingPoint multiplies by the same
    // factors to convert back.
    const double Q = copy.Qv / 60;
    // A working whose own Qzp lies within rounding of a step would give two
    // equal flows, and the curve could not be built.
    if (!any || !CubeSpline::sameX(Q, lastQ)) spline.addPoint(Q, copy.hv / 0.980665);
    lastQ = Q;
    any = true;
    if (q >= d.Qzp || q + 60 <= d.Qzp)
      q += 60;
    else
      q = d.Qzp;
  }
  // PIPE_CHAR is saved from the added points before the spline is built.
  d.PIPE_CHAR = spline.saveToXml();
  spline.build();
}

SchemeFactors schemeFactors(int schemeCode) {
  SchemeFactors k;
  k.kq = (schemeCode == 2 || schemeCode == 4 || schemeCode == 6 || schemeCode == 8) ? 2 : 1;
  k.kh = (schemeCode == 3 || schemeCode == 4 || schemeCode == 7 || schemeCode == 8) ? 2 : 1;
  return k;
}

void scaleToScheme(CoolerStore& fan, int schemeCode) {
  const auto [kq, kh] = schemeFactors(schemeCode);
  for (CoolerCharacter* family : {&fan.NormalCharacter, &fan.ReversCharacter}) {
    family->setLimit(1, family->MinQ * kq);
    family->setLimit(2, family->MaxQ * kq);
    family->setLimit(4, family->MinH * kh);
    family->setLimit(5, family->MaxH * kh);
    for (int i = 0; i < family->Angles.count(); ++i)
      family->Angles[i].Spline = scaledCurve(family->Angles[i].Spline, {kq, kh});
  }
}

CubeSpline scaledCurve(const CubeSpline& curve, SchemeFactors k) {
  CubeSpline scaled;
  for (int p = 0; p < curve.count(); ++p)
    scaled.addPoint(curve.getX(p) * k.kq, curve.getY(p) * k.kh);
  scaled.build();
  return scaled;
}

CoolerStore selectCoolerForCalculation(const FanDatabase& database, const QString& name,
                                       int schemeCode) {
  // An empty name throws without a lookup; the fan is a copy, so the database entry stays
  // unscaled.
  const int index = name.isEmpty() ? -1 : database.indexOfName(name);
  if (index < 0) throw ENoVMPInDB(texts::kFanMissingFromDatabase.toString());
  CoolerStore fan = database.fans()[static_cast<size_t>(index)];
  scaleToScheme(fan, schemeCode);
  return fan;
}

int fansOfScheme(int schemeCode) {
  const auto [kq, kh] = schemeFactors(schemeCode);
  // The product of the factors: code 4 gives 2 × 2 = 4, codes 2 and 3 give 2, and codes outside
  // the lists give 1.
  return static_cast<int>(kq * kh);
}

std::optional<WorkingPoint> findWorkingPoint(const CubeSpline& duct, const CubeSpline& curve) {
  const auto [Q, H] = intersectSplines(&duct, &curve);
  // A crossing reported as (0, 0) counts as no crossing.
  if (Q == 0 && H == 0) return std::nullopt;
  const double Qvr = round2(Q * 60);
  const double Hvr = round2(H * 0.980665);
  return WorkingPoint{Qvr, Hvr};
}

}  // namespace vx
