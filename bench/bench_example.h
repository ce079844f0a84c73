#pragma once

// What the benchmarks that work on the example project share: the project's
// content, the sample fan database, and prompts that answer without a user.
// The including program defines VX_EXAMPLES and VX_SAMPLE_DB.
#include "calc/calculation_run.h"
#include "model/file_io.h"
#include "model/project_xml.h"
#include "model/user_prompts.h"

namespace vx::bench {

class AnsweringPrompts : public UserPrompts {
 public:
  explicit AnsweringPrompts(Answer answer) : answer_(answer) {}
  void showMessage(MessageKind, const QString&) override {}
  Answer askYesNo(MessageKind, const QString&) override { return answer_; }

 private:
  Answer answer_;
};

inline ProjectFileContent exampleContent() {
  return readProjectXml(
      readFileLimited(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx"), kMaxProjectFileBytes));
}

inline CalcSettings sampleSettings() {
  CalcSettings settings;
  settings.fanDatabaseFolder = QStringLiteral(VX_SAMPLE_DB);
  return settings;
}

}  // namespace vx::bench
