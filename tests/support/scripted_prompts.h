#pragma once

#include "model/user_prompts.h"

#include <deque>
#include <vector>

namespace vx::test {

// Answers the engine's questions from a script and remembers what it was
// told, in order.
class ScriptedPrompts : public UserPrompts {
 public:
  struct Shown {
    MessageKind kind;
    QString text;
    bool question;
  };

  void showMessage(MessageKind kind, const QString& text) override {
    shown.push_back({kind, text, false});
  }
  Answer askYesNo(MessageKind kind, const QString& text) override {
    shown.push_back({kind, text, true});
    if (answers.empty()) return Answer::Yes;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void showWait(const QString& text) override {
    waitText = text;
    ++waitOpen;
  }
  void hideWait() override { --waitOpen; }

  std::deque<Answer> answers;  // Yes once they run out
  std::vector<Shown> shown;
  QString waitText;
  int waitOpen = 0;
};

}  // namespace vx::test
