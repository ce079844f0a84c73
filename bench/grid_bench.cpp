// A focus change in the parameter grid: the rules of the newly focused
// working applied to every row and the grid painted, against a plain tree
// view of as many rows repainted after a change of all its values, measured
// in the same run. One frame (16 ms) is the budget of the real thing.
#include "bench_example.h"
#include "model/project_rules.h"
#include "model/shearer_table.h"
#include "ui/parameter_grid.h"

#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize kPanel(420, 900);

void BM_PlainTreeRepaintBaseline(benchmark::State& state) {
  QStandardItemModel model;
  for (int r = 0; r < 200; ++r)
    model.appendRow({new QStandardItem(u"Параметр %1"_s.arg(r)), new QStandardItem(u"1,00"_s)});
  QTreeView view;
  view.setModel(&model);
  view.resize(kPanel);
  QPixmap canvas(kPanel);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int r = 0; r < model.rowCount(); ++r)
      model.item(r, 1)->setText(QString::number(round + r));
    view.viewport()->render(&canvas);
  }
}

void BM_GridFocusChange(benchmark::State& state) {
  vx::Project project;
  vx::installProjectTableRules(project);
  vx::loadProjectContent(project, vx::bench::exampleContent());
  vx::ShearerTable shearers;
  vx::ui::ParameterGrid grid(project, shearers);
  grid.resize(kPanel);
  grid.expandAll();
  std::vector<vx::RowKey> workings;
  for (vx::RowKey key : project.table().rowsInOrder()) {
    project.table().setCurrent(key);
    if (project.currentIsWorking()) workings.push_back(key);
  }
  QPixmap canvas(kPanel);
  size_t next = 0;
  for (auto _ : state) {
    project.table().setCurrent(workings[next++ % workings.size()]);
    grid.viewport()->render(&canvas);
  }
}

BENCHMARK(BM_PlainTreeRepaintBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFocusChange)->Unit(benchmark::kMillisecond);

}  // namespace
