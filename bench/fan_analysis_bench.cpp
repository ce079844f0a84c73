// What an engineer waits for beside the calculation: the fans of a 200-fan
// database tried on a working, and how far its fan reaches, against the run
// of the same working's own quantities and duct.
#include "bench_example.h"
#include "calc/derived_inputs.h"
#include "calc/fan_reach.h"
#include "calc/fan_suggestions.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kFans = 200;

// The example with its "Порожняковый штрек" in front.
vx::Project& example() {
  static vx::Project project;
  static bool loaded = [] {
    vx::installCalculationRules(project);
    vx::loadProjectContent(project, vx::bench::exampleContent());
    project.table().setCurrent(project.table().findByName(u"Порожняковый штрек"_s));
    return true;
  }();
  (void)loaded;
  return project;
}

// Two hundred fans of six curves of twelve points, spread over the duties
// of ordinary headings.
const vx::FanDatabase& twoHundredFans() {
  static vx::FanDatabase db{QString()};
  static bool filled = [] {
    for (int f = 0; f < kFans; ++f) {
      vx::CoolerStore fan;
      fan.Name = u"Вентилятор %1"_s.arg(f);
      const double size = 0.5 + f * 0.02;
      for (int a = 0; a < 6; ++a) {
        vx::CoolAngle& curve =
            fan.NormalCharacter.Angles[fan.NormalCharacter.Angles.addAngle(a * 5)];
        for (int p = 0; p < 12; ++p) {
          const double q = size * (1 + p * 0.6);
          curve.Spline.addPoint(q, size * (400 + 20 * a) - 3 * p * p);
        }
      }
      db.add(std::move(fan));
    }
    return true;
  }();
  (void)filled;
  return db;
}

void BM_WorkingDutyBaseline(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::dutyOfWorking(example(), vx::bench::sampleSettings()).Qv);
}

void BM_SuggestFromTwoHundredFans(benchmark::State& state) {
  const vx::FanDatabase& db = twoHundredFans();
  size_t found = 0;
  for (auto _ : state) {
    found = vx::suggestFansForWorking(example(), db, vx::bench::sampleSettings()).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["suggestions"] = static_cast<double>(found);
}

void BM_ReachOfTheWorkingsFan(benchmark::State& state) {
  vx::FanDatabase db(QStringLiteral(VX_SAMPLE_DB));
  db.reload({});
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::computeReach(example(), db, vx::bench::sampleSettings()).limit);
}

BENCHMARK(BM_WorkingDutyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestFromTwoHundredFans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReachOfTheWorkingsFan)->Unit(benchmark::kMillisecond);

}  // namespace
