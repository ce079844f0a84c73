/*
 * Unless quiet, prints each message after its caption, errors to the error stream and the rest to
 * output, and echoes each yes-no question with its No before answering No.
 */
#include "app/console_prompts.h"

namespace vx {

void ConsolePrompts::showMessage(MessageKind kind, const QString& text) {
  if (quiet) return;
  QTextStream& stream = kind == MessageKind::Error ? err_ : out_;
  stream << messageCaption(kind) << QStringLiteral(": ") << text << Qt::endl;
}

Answer ConsolePrompts::askYesNo(MessageKind kind, const QString& text) {
  if (!quiet)
    out_ << messageCaption(kind) << QStringLiteral(": ") << text << QStringLiteral(" — Нет")
         << Qt::endl;
  return Answer::No;
}

}  // namespace vx
