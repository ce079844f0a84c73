#pragma once

#include "model/project_commands.h"
#include "model/project_tree_index.h"

#include <QAbstractItemModel>
#include <QIcon>

namespace vx::ui {

// The tree of workings for a tree view: groups and workings sorted by name
// with the user's collation, renamed in place, a working dragged onto a
// group or onto the empty space. The shape and the rules are the engine's
// (ProjectTreeIndex, ProjectCommands); this only passes them on.
class ProjectTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  ProjectTreeModel(Project& project, ProjectCommands& commands, QObject* parent = nullptr);

  RowKey keyOf(const QModelIndex& index) const;
  QModelIndex indexOf(RowKey key) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 Q_SIGNALS:
  // A command refused: the text the user must read.
  void refused(const QString& message);

 private:
  bool isGroup(RowKey key) const;
  RowKey draggedKey(const QMimeData* data) const;

  Project& project_;
  ProjectCommands& commands_;
  ProjectTreeIndex tree_;
  QIcon groupIcon_, workingIcon_;
  bool moving_ = false;
};

}  // namespace vx::ui
