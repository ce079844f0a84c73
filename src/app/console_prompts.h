#pragma once

#include "model/user_prompts.h"

#include <QTextStream>

namespace vx {

// The command-line program's answers: messages are printed (errors to the
// error stream), questions are answered No, nothing waits for a person.
class ConsolePrompts : public UserPrompts {
 public:
  ConsolePrompts(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}
  void showMessage(MessageKind kind, const QString& text) override;
  Answer askYesNo(MessageKind kind, const QString& text) override;
  // Set when the program reports for itself: nothing is printed.
  bool quiet = false;

 private:
  QTextStream& out_;
  QTextStream& err_;
};

}  // namespace vx
