#pragma once

#include "model/user_prompts.h"

#include <QPointer>
#include <QString>

class QWidget;
class QLabel;

namespace vx::ui {

// The engine's questions and messages as the desktop program asks and shows
// them: message boxes with the program's captions, icons and Russian
// buttons, the save dialog, the wait window.
class WidgetPrompts : public UserPrompts {
 public:
  explicit WidgetPrompts(QWidget* parent) : parent_(parent) {}
  ~WidgetPrompts() override;

  void showMessage(MessageKind kind, const QString& text) override;
  Answer askYesNo(MessageKind kind, const QString& text) override;
  Answer askYesNoCancel(MessageKind kind, const QString& text) override;
  std::optional<QString> chooseSaveFile() override;
  void showWait(const QString& text) override;
  void hideWait() override;

  // The wait window while it is shown (for the tests and the screenshots).
  QWidget* waitWindow() const;

 private:
  Answer ask(MessageKind kind, const QString& text, bool withCancel);

  QWidget* parent_;
  QPointer<QLabel> wait_;
};

}  // namespace vx::ui
