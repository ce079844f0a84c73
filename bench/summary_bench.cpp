// The summaries of a large project (over a hundred workings, groups among
// them) prepared after a calculation and written as an Excel workbook and an
// RTF document, as the engineer waits for them; against writing the already
// prepared results summary as PDF, in the same run.
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/file_io.h"
#include "model/project_commands.h"
#include "model/project_xml.h"
#include "reports/export_formats.h"
#include "reports/summary_reports.h"

#include "bench_example.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The example project with every working and group copied until it holds
// more than a hundred workings, computed.
struct LargeProject {
  vx::Project project;
  vx::Doc record;
  LargeProject() {
    vx::installCalculationRules(project);
    vx::loadProjectContent(project, vx::bench::exampleContent(), &record);
    vx::bench::AnsweringPrompts agree(vx::Answer::Yes);
    vx::ProjectCommands commands(project, agree);
    const std::vector<vx::RowKey> originals = project.table().rowsInOrder();
    for (int copy = 0; copy < 15; ++copy)
      for (vx::RowKey key : originals) {
        if (project.table().storedValue(key, vx::Field::PARENT_ID).toInt() != 0) continue;
        project.table().setCurrent(key);
        commands.copyCurrent();
      }
    vx::Protocol protocol;
    vx::runCalculation(project, protocol, record, agree, {}, {}, vx::bench::sampleSettings());
  }
};

void BM_PdfOfPreparedResultsBaseline(benchmark::State& state) {
  LargeProject large;
  vx::reports::Summaries summaries;
  summaries.prepare(large.project);
  for (auto _ : state) benchmark::DoNotOptimize(vx::reports::writePdf(summaries.results()));
  state.counters["pages"] = static_cast<double>(summaries.results().pages.size());
}

void BM_PrepareBothSummaries(benchmark::State& state) {
  LargeProject large;
  vx::reports::Summaries summaries;
  for (auto _ : state) summaries.prepare(large.project);
}

void BM_ResultsExported(benchmark::State& state, vx::reports::ExportKind kind) {
  LargeProject large;
  vx::reports::Summaries summaries;
  summaries.prepare(large.project);
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::reports::exportDocument(summaries.results(), kind));
}

BENCHMARK(BM_PdfOfPreparedResultsBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareBothSummaries)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultsExported, Excel, vx::reports::ExportKind::Excel)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultsExported, Rtf, vx::reports::ExportKind::Rtf)
    ->Unit(benchmark::kMillisecond);

}  // namespace
