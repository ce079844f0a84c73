#pragma once

#include "model/user_prompts.h"

#include <QTextStream>

namespace vx {

// The command-line program's answers: messages are printed, questions are
// answered No (nothing is started that would need a person).
class ConsolePrompts : public UserPrompts {
 public:
  explicit ConsolePrompts(QTextStream& out) : out_(out) {}
  void showMessage(MessageKind kind, const QString& text) override;
  Answer askYesNo(MessageKind kind, const QString& text) override;

 private:
  QTextStream& out_;
};

}  // namespace vx
