#pragma once

#include "model/project_commands.h"

#include <QWidget>

class QTreeView;

namespace vx::ui {

class ProjectTreeModel;

// The panel "Дерево проекта": the add, copy and delete buttons over the
// tree of workings. The tree's current item and the table's current row
// follow each other.
class TreePanel : public QWidget {
  Q_OBJECT

 public:
  TreePanel(Project& project, ProjectCommands& commands, QWidget* parent = nullptr);
  ~TreePanel() override;

  QTreeView& view() const { return *tree_; }
  ProjectTreeModel& model() const { return *model_; }

  // The commands of the buttons.
  void add(NewRowKind kind);
  void copyCurrent();
  void deleteCurrent();

 Q_SIGNALS:
  // A command refused or failed: the text for the user's error display.
  void failed(const QString& message);

 private:
  template <class Command>
  void run(Command command);

  Project& project_;
  ProjectCommands& commands_;
  ProjectTreeModel* model_ = nullptr;
  QTreeView* tree_ = nullptr;
};

}  // namespace vx::ui
