#pragma once

#include "model/project.h"
#include "model/project_commands.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace vx::test {

// A project with its commands and scripted prompts.
class ProjectFixture : public ::testing::Test {
 protected:
  // Adds a row named `name` and posts it; returns its key.
  RowKey addNamed(NewRowKind kind, const QString& name) {
    commands.add(kind);
    project.table().setValue(Field::shtrek, name);
    project.table().post();
    return project.table().current();
  }
  QString nameOf(RowKey key) const {
    return project.table().storedValue(key, Field::shtrek).toString();
  }
  int intOf(RowKey key, Field f) const { return project.table().storedValue(key, f).toInt(); }
  QStringList namesInOrder() const {
    QStringList names;
    for (RowKey key : project.table().rowsInOrder()) names << nameOf(key);
    return names;
  }

  Project project;
  ScriptedPrompts prompts;
  ProjectCommands commands{project, prompts};
};

}  // namespace vx::test
