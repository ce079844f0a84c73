// What a user waits for when pressing F9 on a large project. The baseline is
// copying every working's record once, measured in the same run; compare the
// run's time with it rather than with absolute figures.
#include "calc/calculation_run.h"
#include "model/doc_row.h"
#include "model/project_commands.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

class SilentPrompts : public vx::UserPrompts {
 public:
  void showMessage(vx::MessageKind, const QString&) override {}
  vx::Answer askYesNo(vx::MessageKind, const QString&) override { return vx::Answer::No; }
};

void fillProject(vx::Project& project, int workings) {
  SilentPrompts prompts;
  vx::ProjectCommands commands(project, prompts);
  for (int i = 0; i < workings; ++i) {
    commands.add(vx::NewRowKind::Working);
    project.table().setValue(vx::Field::Fan, u"Демо-6"_s);
    project.table().post();
  }
}

void BM_CopyRecordsBaseline(benchmark::State& state) {
  vx::Project project;
  fillProject(project, static_cast<int>(state.range(0)));
  vx::Doc doc;
  for (auto _ : state) {
    for (vx::RowKey key : project.table().rowsInOrder()) {
      project.table().setCurrent(key);
      vx::rowToDoc(project, doc);
      benchmark::DoNotOptimize(doc);
    }
  }
}

void BM_CalculationRun(benchmark::State& state) {
  vx::Project project;
  fillProject(project, static_cast<int>(state.range(0)));
  vx::Protocol protocol;
  vx::Doc doc;
  SilentPrompts prompts;
  for (auto _ : state) {
    const vx::CalcRunResult result = vx::runCalculation(project, protocol, doc, prompts);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_CopyRecordsBaseline)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationRun)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
