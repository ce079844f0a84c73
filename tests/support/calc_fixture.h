#pragma once

#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "support/project_fixture.h"

namespace vx::test {

// A project as the programs set it up (with the calculation's rules), a
// record and a protocol.
class CalcFixture : public ProjectFixture {
 protected:
  CalcFixture() { installCalculationRules(project); }

  CalcContext context() {
    CalcContext ctx{project, protocol, doc};
    ctx.settings = settings;
    return ctx;
  }
  // The steps of a working up to the fan duty, for tests of those steps;
  // without working points there is no group phase either.
  static CalcPipeline quantitiesOnly() {
    CalcPipeline pipeline;
    pipeline.calcWorking = calcWorkingQuantities;
    pipeline.calcGroups = [](CalcContext&) {};
    return pipeline;
  }
  static CalcSettings sampleSettings() {
    CalcSettings s;
    s.fanDatabaseFolder = QStringLiteral(VX_SAMPLE_DB);
    return s;
  }
  QStringList protocolTexts() const {
    QStringList texts;
    for (const ProtocolEntry& e : protocol.entries()) texts << e.text;
    return texts;
  }
  QStringList errorTexts() const {
    QStringList texts;
    for (const ProtocolEntry& e : protocol.entries())
      if (e.link) texts << e.text;
    return texts;
  }

  Protocol protocol;
  Doc doc;
  CalcSettings settings = sampleSettings();
};

}  // namespace vx::test
