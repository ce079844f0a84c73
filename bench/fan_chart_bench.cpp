// The report picture of a working's fan chart for hostile fans and duties,
// against the picture of an ordinary working measured in the same run: no
// input may make one picture cost much more than an ordinary one.
#include "ductfan/fan_chart.h"

#include <benchmark/benchmark.h>

namespace {

// A fan of six curves of twelve points on axes 0…10 m³/s, 0…1000 mm w.c.
vx::CoolerCharacter ordinaryFan() {
  vx::CoolerCharacter family;
  family.MaxQ = 10;
  family.dq = 1;
  for (int a = 0; a < 6; ++a) {
    vx::CoolAngle& curve = family.Angles[family.Angles.addAngle(a * 5)];
    for (int p = 0; p < 12; ++p) curve.Spline.addPoint(0.5 + p * 0.8, 800 - p * p * 5 - a * 20);
    curve.Spline.build();
  }
  return family;
}

// The duct H = k·Q² through the required point.
vx::CubeSpline duct(double Q, double H) {
  vx::CubeSpline s;
  for (int i = 0; i <= 60; ++i) s.addPoint(i * Q / 30, H * (i / 30.0) * (i / 30.0));
  s.build();
  return s;
}

struct Case {
  vx::CoolerCharacter family = ordinaryFan();
  double Qreq = 5;
  double Hreq = 400;
};

void picture(benchmark::State& state, const Case& c) {
  const vx::CubeSpline pipe = duct(c.Qreq, c.Hreq);
  vx::FanChart chart;
  chart.duct = &pipe;
  chart.Qreq = c.Qreq;
  chart.Hreq = c.Hreq;
  chart.selectedCurve = 2;
  for (auto _ : state) benchmark::DoNotOptimize(vx::reportChartImage(chart, c.family));
}

void BM_OrdinaryPictureBaseline(benchmark::State& state) {
  picture(state, Case{});
}

void BM_TinyPressureStep(benchmark::State& state) {
  Case c;
  c.family.dh = 1e-300;
  picture(state, c);
}

void BM_TinyFlowStepOnAHugeAxis(benchmark::State& state) {
  Case c;
  c.family.dq = 1e-300;
  c.family.MaxQ = 1e300;
  picture(state, c);
}

void BM_HugePressureAxis(benchmark::State& state) {
  Case c;
  c.family.MaxH = 1e300;
  picture(state, c);
}

// A flexible 0.6 m duct of 847 m with twin fans in series: 3.8·10¹³ daPa.
void BM_ExtremeDuty(benchmark::State& state) {
  Case c;
  c.Qreq = 12;
  c.Hreq = 3.8e13 / 0.980665;
  picture(state, c);
}

BENCHMARK(BM_OrdinaryPictureBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyPressureStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyFlowStepOnAHugeAxis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugePressureAxis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtremeDuty)->Unit(benchmark::kMillisecond);

}  // namespace
