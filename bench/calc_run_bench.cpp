// What a user waits for when pressing F9 on a large project: the example
// project's workings of every kind (coal, rock, a cross-cut with seams,
// undercut drives, every duct, a group, diesel and CO2) repeated to a
// thousand, computed completely with the sample fans. The baseline is
// painting and encoding the same workings' thousand chart pictures alone,
// measured in the same run: the whole calculation should stay within twice
// that.
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "ductfan/fan_chart.h"
#include "model/doc_row.h"
#include "model/file_io.h"
#include "model/project_xml.h"

#include "bench_example.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWorkings = 1000;

using vx::bench::sampleSettings;

// The example's rows and seams again and again, each copy with its own
// identifiers and names, until there are a thousand workings.
vx::ProjectFileContent thousandWorkings() {
  const vx::ProjectFileContent example = vx::bench::exampleContent();
  int maxId = 0, workings = 0;
  for (const vx::Doc& d : example.coolers) {
    maxId = std::max(maxId, d.ID);
    workings += d.IS_GROUP != 1;
  }
  vx::ProjectFileContent content;
  const int copies = (kWorkings + workings - 1) / workings;
  for (int copy = 0; copy < copies; ++copy) {
    const int offset = copy * maxId;
    for (vx::Doc d : example.coolers) {
      d.ID += offset;
      if (d.PARENT_ID != 0) d.PARENT_ID += offset;
      d.shtrek += u" №"_s + QString::number(copy + 1);
      content.coolers.push_back(std::move(d));
    }
    for (vx::Bed bed : example.beds) {
      bed.PARENT_ID += offset;
      content.beds.push_back(std::move(bed));
    }
  }
  return content;
}

void loadThousand(vx::Project& project) {
  vx::installCalculationRules(project);
  vx::loadProjectContent(project, thousandWorkings());
}

// What the run draws for one working: its fan on its duct.
struct Picture {
  vx::CoolerStore fan;
  vx::CubeSpline duct;
  double Qv = 0, hv = 0;
  int curve = 0;
};

void BM_ChartPicturesBaseline(benchmark::State& state) {
  vx::Project project;
  loadThousand(project);
  vx::Protocol protocol;
  vx::Doc doc;
  vx::bench::AnsweringPrompts prompts(vx::Answer::No);
  vx::runCalculation(project, protocol, doc, prompts, {}, {}, sampleSettings());
  std::vector<Picture> pictures;
  for (vx::RowKey key : project.table().rowsInOrder()) {
    project.table().setCurrent(key);
    if (project.currentIsGroup()) continue;
    vx::rowToDoc(project, doc);
    Picture& p = pictures.emplace_back();
    p.fan.loadFromXml(doc.CoolerStore);
    p.duct.loadFromXml(doc.PIPE_CHAR);
    p.duct.build();
    p.Qv = doc.Qv;
    p.hv = doc.hv;
    p.curve = doc.ActiveCoolerAngle;
  }
  for (auto _ : state) {
    for (const Picture& p : pictures) {
      vx::FanChart chart;
      chart.duct = &p.duct;
      chart.Qreq = p.Qv / 60;
      chart.Hreq = p.hv / 0.980665;
      chart.selectedCurve = p.curve;
      chart.title = p.fan.Name;
      benchmark::DoNotOptimize(vx::reportFanChart(chart, p.fan.NormalCharacter));
    }
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

void BM_CalculationRun(benchmark::State& state) {
  vx::Project project;
  loadThousand(project);
  vx::Protocol protocol;
  vx::Doc doc;
  vx::bench::AnsweringPrompts prompts(vx::Answer::No);
  for (auto _ : state) {
    const vx::CalcRunResult result =
        vx::runCalculation(project, protocol, doc, prompts, {}, {}, sampleSettings());
    // A run that fails measures the error path, not the work.
    if (!result.success) {
      std::fprintf(stderr, "the benchmark's project does not compute: %d errors\n",
                   result.errorCount);
      std::abort();
    }
  }
  int workings = 0;
  for (vx::RowKey key : project.table().rowsInOrder())
    workings += project.table().storedValue(key, vx::Field::IS_GROUP).toInt() != 1;
  state.counters["workings"] = workings;
}

BENCHMARK(BM_ChartPicturesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationRun)->Unit(benchmark::kMillisecond);

}  // namespace
