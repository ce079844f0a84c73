#pragma once

#include "model/range_check.h"

#include <QStringList>

namespace vx::test {

// Collects the errors a computation records and goes on with.
class RecordingSink : public ErrorSink {
 public:
  void addError(const QString& text, const QString& row) override {
    texts << text;
    rows << row;
  }
  QStringList texts;
  QStringList rows;
};

}  // namespace vx::test
