// Opening and saving a large project, against a plain XML parse of the same
// bytes measured in the same run: compare the ratios, not the absolute times.
#include "model/doc_row.h"
#include "model/project.h"
#include "model/project_xml.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// The number of rows in the project whose file the three benchmarks share.
constexpr int kWorkings = 1000;

// A chart-sized picture and a fan of six blade angles of twenty points.
vx::Doc typicalWorking() {
  vx::Doc d;
  // Only Double and Integer fields get values: a Double field gets 123.456 plus its enum value
  // (value 7 gives 130.456), an Integer field its enum value; fields of other types keep their
  // defaults.
  for (vx::Field f : vx::allFields()) {
    const vx::FieldType type = vx::fieldInfo(f).type;
    if (type == vx::FieldType::Double) d.setValue(f, 123.456 + static_cast<int>(f));
    if (type == vx::FieldType::Integer) d.setValue(f, static_cast<int>(f));
  }
  QImage chart(560, 297, QImage::Format_RGB32);
  chart.fill(Qt::white);
  QPainter painter(&chart);
  // Forty lines crossing the picture, line i from (0, 7i) to (560, 297 − 7i); the last, i = 39,
  // runs from (0, 273) to (560, 24).
  for (int i = 0; i < 40; ++i) painter.drawLine(0, i * 7, 560, 297 - i * 7);
  painter.end();
  d.COOLCHARPIC = vx::JpegPicture::fromImage(chart);
  QString fan = u"<CoolerStore Name=\"Демо-6\">"_s;
  // Six angles 0, 5, …, 25, each with twenty points X = 0…9.5 and Y = 600 − p².
  for (int angle = 0; angle < 6; ++angle) {
    fan += u"<Angle Angle=\"%1\" N=\"2950\"><Spline>"_s.arg(angle * 5);
    for (int p = 0; p < 20; ++p)
      fan += u"<Point X=\"%1\" Y=\"%2\"/>"_s.arg(p * 0.5).arg(600 - p * p);
    fan += u"</Spline></Angle>"_s;
  }
  fan += u"</CoolerStore>"_s;
  d.CoolerStore = fan;
  d.PIPE_CHAR = u"<Spline><Point X=\"1\" Y=\"2\"/><Point X=\"2\" Y=\"8\"/></Spline>"_s;
  return d;
}

void fillProject(vx::Project& project) {
  const vx::Doc typical = typicalWorking();
  vx::LoadingScope loading(project);
  for (int i = 1; i <= kWorkings; ++i) {
    // Every copy of the record gets its own ID 1…1000 and its own name, and is a top-level
    // working, not a group.
    vx::Doc d = typical;
    d.ID = i;
    d.PARENT_ID = 0;
    d.IS_GROUP = 0;
    d.shtrek = u"Выработка %1"_s.arg(i);
    project.table().append();
    vx::docToRow(d, project);
  }
}

const QByteArray& projectBytes() {
  // The bytes are written once, on the first call, and all three benchmarks then parse or compare
  // against the same file.
  static const QByteArray bytes = [] {
    vx::Project project;
    fillProject(project);
    return vx::writeProjectXml(project);
  }();
  return bytes;
}

void BM_PlainXmlParseBaseline(benchmark::State& state) {
  const QByteArray& bytes = projectBytes();
  for (auto _ : state) {
    QXmlStreamReader reader(bytes);
    qint64 tokens = 0;
    // atEnd also turns true after a parse error, so the loop ends on bad input as well.
    while (!reader.atEnd()) {
      reader.readNext();
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  // With the bytes set, the library also reports throughput per second.
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_OpenProject(benchmark::State& state) {
  const QByteArray& bytes = projectBytes();
  for (auto _ : state) {
    // The project is made inside the loop, so each iteration pays for a fresh project as well as
    // the load.
    vx::Project project;
    vx::loadProjectContent(project, vx::readProjectXml(bytes));
    benchmark::DoNotOptimize(project.table().rowCount());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SaveProject(benchmark::State& state) {
  vx::Project project;
  // The project is loaded once from the shared bytes; only writing is timed.
  vx::loadProjectContent(project, vx::readProjectXml(projectBytes()));
  for (auto _ : state) {
    const QByteArray written = vx::writeProjectXml(project);
    benchmark::DoNotOptimize(written.size());
  }
  // Throughput is counted against the shared file's size, not the size of what was written.
  state.SetBytesProcessed(state.iterations() * projectBytes().size());
}

BENCHMARK(BM_PlainXmlParseBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

}  // namespace
