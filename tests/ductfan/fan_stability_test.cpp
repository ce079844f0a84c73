/*
 * Tests whether a fan's working point lies on the stable side of its pressure curve.
 * pressureMaximum finds the highest point of a built curve, which may be an end point when the
 * curve only falls or only rises. stabilityAt calls a flow stable at or right of that maximum and
 * gives the signed distance Q − Qmax. workingPointStability reads the fan from a Doc's stored XML
 * at the active blade angle and gives an empty result when any input it needs is missing.
 */
#include "ductfan/fan_stability.h"
#include "ductfan/fan_store.h"
#include "model/doc.h"

#include "support/sampled_curve.h"

#include <gtest/gtest.h>

#include <functional>

namespace vx {
namespace {

using test::sampledCurve;

// H = 100 − 25·(Q − 2)²: the maximum is 100 mm at 2 m³/s.
CubeSpline humped() {
  // Samples every 0.25 from 0 to 4, which gives 17 points with the peak exactly at a sample.
  return sampledCurve([](double q) { return 100 - 25 * (q - 2) * (q - 2); }, 0, 4, 0.25);
}

TEST(FanStability, MaximumOfTheCurve) {
  struct Case {
    const char* name;
    CubeSpline curve;
    double Q, H;
  };
  const Case cases[] = {
      {"a hump in the middle", humped(), 2, 100},
      {"falling from the first point",
       sampledCurve([](double q) { return 200 - 50 * q; }, 0, 4, 0.5), 0, 200},
      {"rising to the last point", sampledCurve([](double q) { return 10 + 5 * q; }, 1, 3, 0.5), 3,
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PressureMaximum m = pressureMaximum(c.curve);
    EXPECT_NEAR(m.Q, c.Q, 0.01);
    EXPECT_NEAR(m.H, c.H, 0.05);
  }
}

TEST(FanStability, PointsLeftOfTheMaximumAreUnstable) {
  struct Case {
    double Q;
    bool stable;
    double distance;
  };
  const CubeSpline curve = humped();
  // Distance is Q − 2, so 1.9 gives −0.1 and is unstable. Exactly 2.0 counts as stable.
  for (const Case c : {Case{1.0, false, -1.0},
                       {1.9, false, -0.1},
                       {2.0, true, 0.0},
                       {2.5, true, 0.5},
                       {4.0, true, 2.0}}) {
    SCOPED_TRACE(c.Q);
    const PointStability s = stabilityAt(curve, c.Q);
    EXPECT_EQ(s.stable, c.stable);
    EXPECT_NEAR(s.distance, c.distance, 0.01);
    EXPECT_NEAR(s.maximum.H, 100, 0.05);
  }
  const CubeSpline falling = sampledCurve([](double q) { return 200 - 50 * q; }, 0, 4, 0.5);
  EXPECT_TRUE(stabilityAt(falling, 0.1).stable) << "a curve that only falls is stable throughout";
}

TEST(FanStability, OfAComputedWorking) {
  CoolerStore fan;
  fan.Name = QStringLiteral("Горбатый");
  const int i = fan.NormalCharacter.Angles.addAngle(10);
  const CubeSpline curve = humped();
  // The curve is copied into the fan, and the XML kept in the Doc is what workingPointStability
  // reads. The single curve is index 0, which ActiveCoolerAngle points to.
  fan.NormalCharacter.Angles[i].Spline.assign(&curve);
  Doc d;
  d.Fan = fan.Name;
  d.CoolerStore = fan.saveToXml();
  d.ActiveCoolerAngle = 0;

  d.Qvr = 60;  // 1 m³/s: on the rising branch
  ASSERT_TRUE(workingPointStability(d));
  EXPECT_FALSE(workingPointStability(d)->stable);
  d.Qvr = 150;  // 2.5 m³/s
  EXPECT_TRUE(workingPointStability(d)->stable);

  struct Broken {
    const char* name;
    std::function<void(Doc&)> change;
  };
  // Each case breaks one input on a copy of the working Doc. The stability must then be empty
  // rather than a guess.
  const Broken broken[] = {
      {"no fan chosen", [](Doc& x) { x.Fan.clear(); }},
      {"no working point yet", [](Doc& x) { x.Qvr = 0; }},
      {"a kept fan that does not read", [](Doc& x) { x.CoolerStore = QStringLiteral("<Cool"); }},
      {"a blade angle outside the fan", [](Doc& x) { x.ActiveCoolerAngle = 3; }},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    Doc copy = d;
    b.change(copy);
    EXPECT_FALSE(workingPointStability(copy));
  }
}

}  // namespace
}  // namespace vx
