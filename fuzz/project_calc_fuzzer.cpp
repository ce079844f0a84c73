// Opens any bytes as a project and runs the whole calculation on them with
// the sample fans, as ventorix-cli does: the reader refuses what it cannot
// take with its own error, and whatever it takes the run finishes with its
// protocol, in bounded time (the replay sets a time limit per input), and
// the result writes and reads again.
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/project.h"
#include "model/project_xml.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

class NoAnswers : public vx::UserPrompts {
 public:
  void showMessage(vx::MessageKind, const QString&) override {}
  vx::Answer askYesNo(vx::MessageKind, const QString&) override { return vx::Answer::No; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The run paints every working's fan chart.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  vx::ProjectFileContent content;
  try {
    content = vx::readProjectXml(bytes);
  } catch (const vx::EProjectFile&) {
    return 0;
  }
  vx::Project project;
  vx::installCalculationRules(project);
  vx::Doc record;
  vx::loadProjectContent(project, std::move(content), &record);
  vx::Protocol protocol;
  NoAnswers prompts;
  vx::CalcSettings settings;
  settings.fanDatabaseFolder = QStringLiteral(VX_SAMPLE_DB);
  vx::runCalculation(project, protocol, record, prompts, {}, {}, settings);
  // What the run leaves the program writes, and reads back.
  vx::readProjectXml(vx::writeProjectXml(project));
  return 0;
}
