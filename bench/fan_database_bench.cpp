// Loading a fan database of 200 fans, against reading the same files' bytes.
#include "ductfan/fan_database.h"
#include "ductfan/fan_files.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two hundred fans, each saved as its own file in the folder below.
constexpr int kFans = 200;

// A folder of 200 fans of six curves of twelve points.
const QTemporaryDir& database() {
  // Both statics are set up on the first call only, so the two benchmarks share one folder,
  // written once; the QTemporaryDir removes it when destroyed at exit.
  static QTemporaryDir dir;
  static bool filled = [] {
    for (int f = 0; f < kFans; ++f) {
      vx::CoolerStore fan;
      fan.Name = u"Вентилятор %1"_s.arg(f);
      // The reverse characteristic gets the same six curves as the normal one, so every fan
      // carries twelve curves of twelve points.
      for (vx::CoolerCharacter* family : {&fan.NormalCharacter, &fan.ReversCharacter}) {
        for (int a = 0; a < 6; ++a) {
          vx::CoolAngle& curve = family->Angles[family->Angles.addAngle(a * 5)];
          // Flows run 0.5…9.3 and pressures fall as 600 − 3.5p² − a; for p = 11, a = 5 that is 600
          // − 423.5 − 5 = 171.5.
          for (int p = 0; p < 12; ++p) curve.Spline.addPoint(0.5 + p * 0.8, 600 - p * p * 3.5 - a);
        }
      }
      vx::saveFanFile(fan, QDir(dir.path()));
    }
    return true;
  }();
  (void)filled;
  return dir;
}

void BM_ReadFilesBaseline(benchmark::State& state) {
  const QDir dir(database().path());
  for (auto _ : state) {
    qint64 bytes = 0;
    // Only files matching "*.cl2" are counted, in name order; a file that fails to open adds
    // nothing.
    for (const QString& name : dir.entryList({u"*.cl2"_s}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_ReloadDatabase(benchmark::State& state) {
  // The database is built once outside the loop, so each iteration times only reload({}).
  vx::FanDatabase db(database().path());
  for (auto _ : state) {
    db.reload({});
    benchmark::DoNotOptimize(db.fans().size());
  }
}

BENCHMARK(BM_ReadFilesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
