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

  CalcContext context() { return CalcContext{project, protocol, doc}; }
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
};

}  // namespace vx::test
