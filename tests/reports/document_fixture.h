#pragma once

#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/project_session.h"
#include "reports/project_document.h"

#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace vx::test {

// The example project computed with the sample fans, ready for documents.
class DocumentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installCalculationRules(project);
    ASSERT_TRUE(session.openProject(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
    calculate();
  }
  void calculate() {
    CalcSettings settings;
    settings.fanDatabaseFolder = QStringLiteral(VX_SAMPLE_DB);
    prompts.answers = {Answer::No};
    Protocol protocol;
    ASSERT_TRUE(runCalculation(project, protocol, record, prompts, {}, {}, settings).success);
  }
  QStringList namesOfWorkings() const {
    QStringList names;
    for (RowKey key : project.table().rowsInOrder())
      if (project.table().storedValue(key, Field::IS_GROUP).toInt() != 1)
        names << project.table().storedValue(key, Field::shtrek).toString();
    return names;
  }
  // Makes the working of that name current; its record is what the document reads.
  void focus(const QString& name) {
    const RowKey key = project.table().findByName(name);
    ASSERT_NE(key, 0u) << name.toStdString();
    project.table().setCurrent(key);
  }
  // Changes values of the current working the way the grid would.
  void change(std::initializer_list<std::pair<Field, QVariant>> values) {
    project.table().edit();
    for (const auto& [field, value] : values) project.table().setValue(field, value);
    project.table().post();
  }
  reports::PreparedDocument prepare() {
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(document.prepare(project, record, prompts));
    return document.document();
  }

  Project project;
  ScriptedPrompts prompts;
  Doc record;
  ProjectSession session{project, prompts, {}, &record};
  reports::ProjectDocument document;
};

}  // namespace vx::test
