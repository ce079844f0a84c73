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

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class AgreeAll : public vx::UserPrompts {
 public:
  void showMessage(vx::MessageKind, const QString&) override {}
  vx::Answer askYesNo(vx::MessageKind, const QString&) override { return vx::Answer::Yes; }
};

// The example project with every working and group copied until it holds
// more than a hundred workings, computed.
struct LargeProject {
  vx::Project project;
  vx::Doc record;
  LargeProject() {
    vx::installCalculationRules(project);
    vx::loadProjectContent(
        project,
        vx::readProjectXml(vx::readFileLimited(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx"),
                                               vx::kMaxProjectFileBytes)),
        &record);
    AgreeAll agree;
    vx::ProjectCommands commands(project, agree);
    const std::vector<vx::RowKey> originals = project.table().rowsInOrder();
    for (int copy = 0; copy < 15; ++copy)
      for (vx::RowKey key : originals) {
        if (project.table().storedValue(key, vx::Field::PARENT_ID).toInt() != 0) continue;
        project.table().setCurrent(key);
        commands.copyCurrent();
      }
    vx::Protocol protocol;
    vx::CalcSettings settings;
    settings.fanDatabaseFolder = QStringLiteral(VX_SAMPLE_DB);
    vx::runCalculation(project, protocol, record, agree, {}, {}, settings);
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

void BM_ResultsAsExcel(benchmark::State& state) {
  LargeProject large;
  vx::reports::Summaries summaries;
  summaries.prepare(large.project);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        vx::reports::exportDocument(summaries.results(), vx::reports::ExportKind::Excel));
}

void BM_ResultsAsRtf(benchmark::State& state) {
  LargeProject large;
  vx::reports::Summaries summaries;
  summaries.prepare(large.project);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        vx::reports::exportDocument(summaries.results(), vx::reports::ExportKind::Rtf));
}

BENCHMARK(BM_PdfOfPreparedResultsBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareBothSummaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsAsExcel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsAsRtf)->Unit(benchmark::kMillisecond);

}  // namespace
