// Preparing the project document of a cross-cut with three crossed seams and
// writing its PDF, as the engineer waits for it after a calculation; against
// writing the already prepared pages as PDF alone, in the same run. The
// document should take well under 100 ms.
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/doc_row.h"
#include "model/file_io.h"
#include "model/project_xml.h"
#include "reports/project_document.h"

#include "bench_example.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The example project computed, its cross-cut current with a third seam.
struct CrossCut {
  vx::Project project;
  vx::Doc record;
  CrossCut() {
    vx::installCalculationRules(project);
    vx::loadProjectContent(project, vx::bench::exampleContent(), &record);
    const vx::RowKey key = project.table().findByName(u"Квершлаг 3 гор. -420 м"_s);
    project.table().setCurrent(key);
    const vx::SeamKey seam = project.seams().append(project.integer(vx::Field::ID));
    project.seams().setValue(seam, vx::BedField::BED_NAME, u"k7"_s);
    project.seams().setValue(seam, vx::BedField::MOSHNPLASTA, 0.8);
    project.seams().setValue(seam, vx::BedField::Lu, 40.0);
    vx::Protocol protocol;
    vx::bench::AnsweringPrompts prompts(vx::Answer::No);
    vx::runCalculation(project, protocol, record, prompts, {}, {}, vx::bench::sampleSettings());
    project.table().setCurrent(key);
    vx::rowToDoc(project, record);
  }
};

void BM_PdfOfPreparedPagesBaseline(benchmark::State& state) {
  CrossCut c;
  const vx::reports::ReportTemplate stored = vx::reports::loadProjectTemplate();
  const vx::reports::PreparedDocument doc =
      vx::reports::prepareProjectDocument(stored, c.record, c.project.seams());
  for (auto _ : state) benchmark::DoNotOptimize(vx::reports::writePdf(doc));
  state.counters["pages"] = static_cast<double>(doc.pages.size());
}

void BM_PrepareAndWriteDocument(benchmark::State& state) {
  CrossCut c;
  const vx::reports::ReportTemplate stored = vx::reports::loadProjectTemplate();
  for (auto _ : state) {
    const vx::reports::PreparedDocument doc =
        vx::reports::prepareProjectDocument(stored, c.record, c.project.seams());
    benchmark::DoNotOptimize(vx::reports::writePdf(doc));
  }
}

BENCHMARK(BM_PdfOfPreparedPagesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareAndWriteDocument)->Unit(benchmark::kMillisecond);

}  // namespace
