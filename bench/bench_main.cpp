// The entry of every benchmark program: a headless Qt application (charts
// need fonts), and after the usual table one line per benchmark giving its
// time as a ratio to the program's baseline (the benchmark named
// "…Baseline…"), measured in the same run, so that machines compare.
#include <benchmark/benchmark.h>

#ifdef VX_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;  // the widgets' benchmarks
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      order_.push_back(name);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::string baseline;
    for (const std::string& name : order_)
      if (name.find("Baseline") != std::string::npos) {
        baseline = name;
        break;
      }
    if (baseline.empty() || seconds_[baseline] <= 0) return;
    std::printf("\nRatio to %s (%.3f ms):\n", baseline.c_str(), seconds_[baseline] * 1e3);
    for (const std::string& name : order_)
      if (name != baseline)
        std::printf("  %-50s %8.2f x\n", name.c_str(), seconds_[name] / seconds_[baseline]);
  }

 private:
  std::map<std::string, double> seconds_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  BenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
