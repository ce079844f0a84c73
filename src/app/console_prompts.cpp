#include "app/console_prompts.h"

namespace vx {

void ConsolePrompts::showMessage(MessageKind kind, const QString& text) {
  out_ << messageCaption(kind) << QStringLiteral(": ") << text << Qt::endl;
}

Answer ConsolePrompts::askYesNo(MessageKind kind, const QString& text) {
  out_ << messageCaption(kind) << QStringLiteral(": ") << text << QStringLiteral(" — Нет")
       << Qt::endl;
  return Answer::No;
}

}  // namespace vx
