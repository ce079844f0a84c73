/*
 * Wraps a ProjectHistory in undo and redo QActions whose enabled state and text follow the
 * history: refresh runs at construction, on every history change and after each undo or redo, even
 * a failed one.
 */
#include "ui/edit_commands.h"

#include "model/errors.h"

#include <QAction>
#include <QIcon>
#include <QStyle>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

QString commandText(const QString& verb, const QString& step) {
  // An empty step name leaves the bare verb; otherwise verb and step are joined by one space.
  return step.isEmpty() ? verb : verb + u' ' + step;
}

}  // namespace

// The actions are children of this object, itself a child of the window, so they live as long as
// the window.
EditCommands::EditCommands(ProjectHistory& history, QWidget& window)
    : QObject(&window), history_(history) {
  // Desktop themes without these icons get the style's arrows.
  undo_ = new QAction(
      QIcon::fromTheme(u"edit-undo"_s, window.style()->standardIcon(QStyle::SP_ArrowBack)),
      u"Отменить"_s, this);
  undo_->setShortcut(QKeySequence::Undo);
  connect(undo_, &QAction::triggered, this, &EditCommands::undo);
  redo_ = new QAction(
      QIcon::fromTheme(u"edit-redo"_s, window.style()->standardIcon(QStyle::SP_ArrowForward)),
      u"Повторить"_s, this);
  // Redo gets these two sequences explicitly instead of the platform's standard redo key.
  redo_->setShortcuts({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)});
  connect(redo_, &QAction::triggered, this, &EditCommands::redo);
  connect(&history_, &ProjectHistory::changed, this, &EditCommands::refresh);
  refresh();
}

void EditCommands::undo() {
  try {
    // A refused undo is reported through failed(); refresh still follows, so the actions match the
    // state the history kept.
    history_.undo();
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
  refresh();
}

void EditCommands::redo() {
  try {
    history_.redo();
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
  refresh();
}

void EditCommands::refresh() {
  undo_->setEnabled(history_.canUndo());
  undo_->setText(commandText(u"Отменить"_s, history_.undoText()));
  redo_->setEnabled(history_.canRedo());
  redo_->setText(commandText(u"Повторить"_s, history_.redoText()));
}

}  // namespace vx::ui
