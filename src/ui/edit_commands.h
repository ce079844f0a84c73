#pragma once

#include "model/project_history.h"

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace vx::ui {

// The commands of the "Правка" menu: undo and redo of the project's steps,
// each named after the step it acts on ("Отменить изменение «…»"). The
// steps and their names are the history's.
class EditCommands : public QObject {
  Q_OBJECT

 public:
  EditCommands(ProjectHistory& history, QWidget& window);

  QAction& undoAction() const { return *undo_; }
  QAction& redoAction() const { return *redo_; }
  QList<QAction*> toolbarActions() const { return {undo_, redo_}; }

  void undo();
  void redo();

 Q_SIGNALS:
  // The table refused to post the value being typed: the text for the user.
  void failed(const QString& message);

 private:
  void refresh();

  ProjectHistory& history_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
};

}  // namespace vx::ui
