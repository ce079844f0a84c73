#include "ductfan/fan_stability.h"

#include "ductfan/fan_store.h"
#include "model/doc.h"
#include "model/variant_convert.h"

#include <cmath>

namespace vx {

PressureMaximum pressureMaximum(const CubeSpline& curve) {
  if (curve.count() == 0) return {};
  const double first = curve.getX(0);
  const double last = curve.getX(curve.count() - 1);
  if (!curve.built() || curve.count() == 1 || last <= first) return {first, curve.getY(0)};

  // A coarse scan finds the neighbourhood of the maximum; a golden-section
  // search inside it finds the flow to well below a display digit.
  constexpr int kSteps = 1000;
  const double step = (last - first) / kSteps;
  int best = 0;
  double bestH = curve.value(first);
  for (int i = 1; i <= kSteps; ++i) {
    const double h = curve.value(first + i * step);
    if (h > bestH) {
      bestH = h;
      best = i;
    }
  }
  double lo = first + std::max(best - 1, 0) * step;
  double hi = first + std::min(best + 1, kSteps) * step;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60 && hi - lo > 1e-12; ++i) {
    const double a = hi - ratio * (hi - lo);
    const double b = lo + ratio * (hi - lo);
    if (curve.value(a) < curve.value(b))
      lo = a;
    else
      hi = b;
  }
  const double Q = (lo + hi) / 2;
  const double H = curve.value(Q);
  // The scan's own point wins where the search found nothing higher (a
  // maximum at an end of the curve).
  if (H < bestH) return {first + best * step, bestH};
  return {Q, H};
}

PointStability stabilityAt(const CubeSpline& curve, double Q) {
  PointStability result;
  result.maximum = pressureMaximum(curve);
  result.distance = Q - result.maximum.Q;
  // Within a millionth of the curve's span the point counts as at the
  // maximum, which is the edge of the stable zone.
  const double span = curve.count() > 1 ? curve.getX(curve.count() - 1) - curve.getX(0) : 1;
  result.stable = result.distance >= -1e-6 * std::abs(span);
  return result;
}

namespace {

std::optional<PointStability> stabilityOf(const QString& fanName, const QString& keptFan,
                                          int curveIndex, double Qvr) {
  if (fanName.isEmpty() || keptFan.isEmpty() || Qvr <= 0) return std::nullopt;
  CoolerStore fan;
  try {
    fan.loadFromXml(keptFan);
  } catch (const ECharacteristicXml&) {
    return std::nullopt;
  }
  CoolAngleList& curves = fan.NormalCharacter.Angles;
  if (curveIndex < 0 || curveIndex >= curves.count()) return std::nullopt;
  CubeSpline& curve = curves[curveIndex].Spline;
  if (curve.count() < 2 || !curve.build()) return std::nullopt;
  return stabilityAt(curve, Qvr / 60);
}

}  // namespace

std::optional<PointStability> workingPointStability(const Doc& d) {
  return stabilityOf(d.Fan, d.CoolerStore, d.ActiveCoolerAngle, d.Qvr);
}

std::optional<PointStability> workingPointStability(const ProjectTable& table, RowKey key) {
  return stabilityOf(variantToString(table.storedValue(key, Field::Fan)),
                     variantToString(table.storedValue(key, Field::CoolerStore)),
                     variantToInt(table.storedValue(key, Field::ActiveCoolerAngle)),
                     variantToDouble(table.storedValue(key, Field::Qvr)));
}

}  // namespace vx
