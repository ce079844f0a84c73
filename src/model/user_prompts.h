#pragma once

#include <QString>

#include <optional>

namespace vx {

// The kinds of message box; each has its caption and icon.
enum class MessageKind { Warning, Error, Question, Information };

// "Предупреждение", "Ошибка", "Запрос" or "Информация".
QString messageCaption(MessageKind kind);

enum class Answer { Yes, No, Cancel };

// What the engine needs from whoever drives it: it never shows a box or asks
// a question itself. The desktop program answers with dialogs; the
// command-line program and the tests answer in code.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  virtual void showMessage(MessageKind kind, const QString& text) = 0;
  // A Yes/No question; a box closed without choosing answers Cancel.
  virtual Answer askYesNo(MessageKind kind, const QString& text) = 0;
  // A Yes/No/Cancel question.
  virtual Answer askYesNoCancel(MessageKind kind, const QString& text) {
    return askYesNo(kind, text);
  }
  // The name of a project file to save to; none when the user cancels.
  virtual std::optional<QString> chooseSaveFile() { return std::nullopt; }
  // The wait panel shown during long operations; closed by hideWait().
  virtual void showWait(const QString& text) { (void)text; }
  virtual void hideWait() {}
};

// The wait panel for the life of a scope, closed however the scope ends.
class WaitPanel {
 public:
  WaitPanel(UserPrompts& prompts, const QString& text) : prompts_(prompts) {
    prompts_.showWait(text);
  }
  ~WaitPanel() { close(); }
  WaitPanel(const WaitPanel&) = delete;
  WaitPanel& operator=(const WaitPanel&) = delete;
  void close() {
    if (open_) prompts_.hideWait();
    open_ = false;
  }

 private:
  UserPrompts& prompts_;
  bool open_ = true;
};

}  // namespace vx
